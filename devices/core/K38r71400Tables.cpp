#include "K38r71400Tables.h"

namespace {

QString Degrees(int t) { return QString::number(t) + QStringLiteral(" °C"); }

// Start codes: (t + 225) / 25 up to 300 °C; above that the codes 22 ... 31
// stand for these temperatures.
constexpr std::array<int, 10> kUpperStarts = {350, 400, 450, 500, 550, 600, 700, 800, 900, 1000};

uint8_t StartCode(int t) {
  if (t <= 300) return static_cast<uint8_t>((t + 225) / 25);
  for (size_t i = 0; i < kUpperStarts.size(); ++i)
    if (kUpperStarts[i] == t) return static_cast<uint8_t>(22 + i);
  return 0;
}
uint8_t EndCode(int t) { return static_cast<uint8_t>((t + 175) / 25); }

// Start list: from `from` in steps of 25 up to min(last, 300), then the upper
// starts up to `last`.
std::vector<TK38RangeEntry> Starts(int from, int last) {
  std::vector<TK38RangeEntry> list;
  for (int t = from; t <= last && t <= 300; t += 25) list.push_back({Degrees(t), StartCode(t)});
  for (int t : kUpperStarts)
    if (t <= last) list.push_back({Degrees(t), StartCode(t)});
  list.push_back({QString(), kK38EndOfList});
  return list;
}
std::vector<TK38RangeEntry> Ends(int from, int last) {
  std::vector<TK38RangeEntry> list;
  for (int t = from; t <= last; t += 25) list.push_back({Degrees(t), EndCode(t)});
  list.push_back({QString(), kK38EndOfList});
  return list;
}

}  // namespace

const std::array<const char*, 3>& K38CompensationKeys(int sensor) {
  return K38IsThermocouple(sensor) ? kK38ThermocoupleKeys : kK38WireKeys;
}

// clang-format off
std::vector<TK38RangeEntry> K38StartList(int sensor) {
  switch (sensor) {
    case 0: case 1: return Starts(-200, 800);   // Pt 100, Pt 1000: codes 1 ... 29
    case 2:         return Starts(-50, 125);    // Ni 100: codes 7 ... 14
    case 3: case 4: return Starts(-200, 1000);  // type J, K: codes 1 ... 31
    default:        return {{Degrees(0), 9}, {QString(), kK38EndOfList}};
  }
}

std::vector<TK38RangeEntry> K38EndList(int sensor) {
  switch (sensor) {
    case 0: case 1: return Ends(-150, 850);   // codes 1 ... 41
    case 2:         return Ends(0, 175);      // codes 7 ... 14
    case 3:         return Ends(-150, 1200);  // codes 1 ... 55
    case 4:         return Ends(-150, 1375);  // codes 1 ... 62
    default:        return {{Degrees(100), 11}, {QString(), kK38EndOfList}};
  }
}
// clang-format on

QStringList K38ListTexts(const std::vector<TK38RangeEntry>& list) {
  QStringList texts;
  for (const TK38RangeEntry& e : list)
    if (e.Code != kK38EndOfList) texts << e.Text;
  return texts;
}

uint8_t K38CodeOfText(const std::vector<TK38RangeEntry>& list, const QString& text) {
  for (const TK38RangeEntry& e : list) {
    if (e.Code == kK38EndOfList) break;
    if (e.Text == text) return e.Code;
  }
  return 0;
}

int K38IndexOfCode(const std::vector<TK38RangeEntry>& list, uint8_t code) {
  for (size_t i = 0; i < list.size() && list[i].Code != kK38EndOfList; ++i)
    if (list[i].Code == code) return static_cast<int>(i);
  return 0;
}

uint32_t K38ConfigWord(const TK38Selection& s) {
  uint32_t w = 0;
  if (s.Sensor >= 0 && s.Sensor < kK38SensorCount) w |= static_cast<uint32_t>(s.Sensor);
  if (s.Compensation >= 0 && s.Compensation <= 2) w |= static_cast<uint32_t>(s.Compensation) << 3;
  w |= (K38CodeOfText(K38StartList(s.Sensor), s.StartText) & 0x1Fu) << 5;
  w |= (K38CodeOfText(K38EndList(s.Sensor), s.EndText) & 0x3Fu) << 10;
  w |= (static_cast<uint32_t>(s.Output) & 3u) << 16;
  w |= (static_cast<uint32_t>(s.Kennlinie) & 1u) << 18;
  w |= (static_cast<uint32_t>(s.Fehler) & 1u) << 19;
  return w;
}

TK38WordFields K38DecodeWord(uint32_t w) {
  TK38WordFields f;
  const int sensor = static_cast<int>(w & 7u);
  f.Sensor = sensor <= 4 ? sensor : -1;
  const int compensation = static_cast<int>((w >> 3) & 3u);
  f.Compensation = compensation <= 2 ? compensation : -1;
  f.StartCode = static_cast<uint8_t>((w >> 5) & 0x1Fu);
  f.EndCode = static_cast<uint8_t>((w >> 10) & 0x3Fu);
  f.Output = static_cast<int>((w >> 16) & 3u);
  f.Kennlinie = static_cast<int>((w >> 18) & 1u);
  f.Fehler = static_cast<int>((w >> 19) & 1u);
  return f;
}

int K38RangeValue(const QString& text, int fallback) {
  bool ok = false;
  const int v = text.section(' ', 0, 0).toInt(&ok);
  return ok ? v : fallback;
}

bool K38SpanValid(const QString& startText, const QString& endText) {
  return K38RangeValue(endText, 100) - K38RangeValue(startText, 0) >= kK38MinSpan;
}

const char* K38ConnectionPicture(int sensor, int compensation) {
  if (K38IsThermocouple(sensor)) return compensation == 1 ? "IDB_TC_EXT" : "IDB_TC_INT";
  switch (compensation) {
    case 0: return "IDB_4POL";
    case 1: return "IDB_3POL";
    default: return "IDB_2POL";
  }
}
