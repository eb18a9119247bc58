// The KR71100's lists and rules around the sensor table: connection lists per
// input kind, display units and limits, the span checks, the outputs and the
// error choices that each output offers.
#include <QLocale>
#include <cmath>

#include "Kr71100Strings.h"
#include "Kr71100Tables.h"
#include "Temperature.h"

namespace {

// clang-format off
const TKr71100ConnectionItem kWires[] = {
  {"rs4leiter", 0}, {"rs3leiter", 1}, {"rs2leiter", 2},
};
const TKr71100ConnectionItem kMillivolt[] = {{"rs2leiter", 2}};
const TKr71100ConnectionItem kCompensation[] = {
  {"rsintern", 0}, {"rsextern", 1}, {"rsaus", 2}, {"rsmanuell", 3},
};
const TKr71100ConnectionItem kPotentiometer[] = {{"rs3leiter", 3}};

// Output list, item index = output code. The fixed texts are not translated.
constexpr const char* kFixedOutputs[kKr71100FixedOutputs] = {
  "0 ... 20 mA", "4 ... 20 mA", "0 ... 10 V", "0 ... 5 V",
  "0 ... 10 mA", "2 ... 10 mA", "2 ... 10 V", "1 ... 5 V",
};

// Error items of the fixed outputs: drive up (followed by "aufsteuernd"), hold
// at the range start, drive down (followed by "absteuernd"), hold at the range
// end; the unit label of the output last.
struct ErrorRow {
  const char* Up;
  const char* Start;
  const char* Down;
  const char* End;
  const char* Unit;
};
constexpr ErrorRow kErrorRows[kKr71100FixedOutputs] = {
  {"22 mA; ",  "0 mA", "0 mA; ",    "20 mA", "mA"},  // 0 ... 20 mA
  {"22 mA; ",  "4 mA", "3.5 mA; ",  "20 mA", "mA"},  // 4 ... 20 mA
  {"11 V; ",   "0 V",  "0 V; ",     "10 V",  "V"},   // 0 ... 10 V
  {"5.5 V; ",  "0 V",  "0 V; ",     "5 V",   "V"},   // 0 ... 5 V
  {"11 mA; ",  "0 mA", "0 mA; ",    "10 mA", "mA"},  // 0 ... 10 mA
  {"11 mA; ",  "2 mA", "1.75 mA; ", "10 mA", "mA"},  // 2 ... 10 mA
  {"11 V; ",   "2 V",  "1.75 V; ",  "10 V",  "V"},   // 2 ... 10 V
  {"5.5 V; ",  "1 V",  "0.875 V; ", "5 V",   "V"},   // 1 ... 5 V
};
// clang-format on

QString Comma(QString text, bool germanComma) {
  return germanComma ? text.replace('.', ',') : text;
}

QString TempUnitText(int tempUnit) {
  return tempUnit == 1 ? QStringLiteral("°F") : QStringLiteral("°C");
}

// A span at the precision of the edits that show it.
long long AtPrecision(double value, double steps) { return std::llround(value * steps); }

}  // namespace

// --- Connection ---------------------------------------------------------------

std::span<const TKr71100ConnectionItem> Kr71100Connections(TKr71100Kind kind) {
  switch (kind) {
    case TKr71100Kind::Millivolt:
      return kMillivolt;
    case TKr71100Kind::Thermocouple:
      return kCompensation;
    case TKr71100Kind::Potentiometer:
      return kPotentiometer;
    case TKr71100Kind::Resistance:
      break;
  }
  return kWires;
}

const char* Kr71100ConnectionLabelKey(TKr71100Kind kind) {
  return kind == TKr71100Kind::Thermocouple ? "rskompensation" : "rsanschluss";
}

uint8_t Kr71100ConnectionCode(TKr71100Kind kind, int index) {
  const auto items = Kr71100Connections(kind);
  if (kind == TKr71100Kind::Millivolt || kind == TKr71100Kind::Potentiometer)
    return items.front().Code;
  return index >= 0 && index < static_cast<int>(items.size()) ? items[index].Code : 0;
}

int Kr71100ConnectionIndex(TKr71100Kind kind, uint8_t connection) {
  if (kind != TKr71100Kind::Resistance && kind != TKr71100Kind::Thermocouple) return 0;
  return connection < Kr71100Connections(kind).size() ? connection : 0;
}

TKr71100InputView Kr71100InputViewFor(const TKr71100Sensor& s, int connectionIndex,
                                      uint8_t charInput) {
  TKr71100Kind kind = s.Kind;
  // A characteristic over millivolts is wired like the millivolt input.
  if (s.Code == kKr71100CharacteristicCode && charInput == 1) kind = TKr71100Kind::Millivolt;
  switch (kind) {
    case TKr71100Kind::Millivolt:
      return {"IDB_MVINP", false, false};
    case TKr71100Kind::Potentiometer:
      return {"IDB_POTI", false, false};
    case TKr71100Kind::Thermocouple:
      return {connectionIndex == 1 ? "IDB_TC_EXT" : "IDB_TC_INT", false, connectionIndex == 3};
    case TKr71100Kind::Resistance:
      break;
  }
  static constexpr const char* kWirePictures[] = {"IDB_4POL", "IDB_3POL", "IDB_2POL"};
  const int i = connectionIndex >= 0 && connectionIndex < 3 ? connectionIndex : 0;
  return {kWirePictures[i], connectionIndex == 2, false};
}

// --- Units, limits, span --------------------------------------------------------

float Kr71100Shown(const TKr71100Sensor& s, float stored, int tempUnit) {
  return s.IsTemperature() ? static_cast<float>(ToDisplayTemp(stored, tempUnit)) : stored;
}

float Kr71100Stored(const TKr71100Sensor& s, float shown, int tempUnit) {
  return s.IsTemperature() ? static_cast<float>(FromDisplayTemp(shown, tempUnit)) : shown;
}

float Kr71100ShownSpan(const TKr71100Sensor& s, float span, int tempUnit) {
  return s.IsTemperature() ? static_cast<float>(ToDisplaySpan(span, tempUnit)) : span;
}

QString Kr71100RangeUnitText(const TKr71100Sensor& s, int tempUnit) {
  switch (s.Kind) {
    case TKr71100Kind::Millivolt:
      return QStringLiteral("mV");
    case TKr71100Kind::Potentiometer:
      return QStringLiteral("%");
    case TKr71100Kind::Thermocouple:
      return TempUnitText(tempUnit);
    case TKr71100Kind::Resistance:
      break;
  }
  return s.Unit == TKr71100Unit::Ohm ? QStringLiteral("Ohm") : TempUnitText(tempUnit);
}

TKr71100RangeLimits Kr71100RangeLimitsFor(const TKr71100Sensor& s, int tempUnit) {
  return {Kr71100Shown(s, s.Min, tempUnit), Kr71100Shown(s, s.Max - s.MinSpan, tempUnit),
          Kr71100Shown(s, s.Min + s.MinSpan, tempUnit), Kr71100Shown(s, s.Max, tempUnit),
          Kr71100ShownSpan(s, s.MinSpan, tempUnit)};
}

bool Kr71100SpanOk(float shownStart, float shownEnd, float shownMinSpan) {
  return AtPrecision(double(shownEnd) - double(shownStart), 10.0) >=
         AtPrecision(shownMinSpan, 10.0);
}

QString Kr71100SpanErrorText(const TKr71100Sensor& s, int tempUnit) {
  QString suffix;
  switch (s.Kind) {
    case TKr71100Kind::Millivolt:
      suffix = QStringLiteral(" mV !");
      break;
    case TKr71100Kind::Potentiometer:
      suffix = QStringLiteral(" % !");
      break;
    default:
      suffix = " " + Kr71100RangeUnitText(s, tempUnit) + " !";
      break;
  }
  return Kr71100Strings()["rsminspanne50c"] + " = " +
         QString::number(double(Kr71100ShownSpan(s, s.MinSpan, tempUnit))) + suffix;
}

// --- Outputs ------------------------------------------------------------------------

QStringList Kr71100OutputItems(uint16_t firmware) {
  QStringList items;
  for (const char* text : kFixedOutputs) items << QString::fromLatin1(text);
  if (firmware >= kKr71100NewerFirmware) {
    items << Kr71100Strings()["rsspgausgeinstellbar"] << Kr71100Strings()["rsstromausgeinstellbar"];
  }
  return items;
}

int Kr71100NormaliseOutput(int code, uint16_t firmware) {
  if (Kr71100IsAdjustable(code)) return firmware >= kKr71100NewerFirmware ? code : 0;
  return code >= 1 && code < kKr71100FixedOutputs ? code : 0;
}

int Kr71100OutputItem(int code, int itemCount) {
  const int low = code & 0x0F;
  return low >= 1 && low <= kKr71100AdjustableCurrent && low < itemCount ? low : 0;
}

QString Kr71100OutputUnit(int output) {
  if (output == kKr71100AdjustableVoltage) return QStringLiteral("V");
  if (output == kKr71100AdjustableCurrent) return QStringLiteral("mA");
  return QString::fromLatin1(
      kErrorRows[Kr71100NormaliseOutput(output, kKr71100NewerFirmware)].Unit);
}

QStringList Kr71100ErrorItems(int output, uint16_t firmware, float outBegin, float outEnd,
                              bool germanComma) {
  const QString up = Kr71100Strings()["rsaufsteuernd"];
  const QString down = Kr71100Strings()["rsabsteuernd"];
  const QLocale c = QLocale::c();
  if (Kr71100IsAdjustable(output)) {
    const bool volt = output == kKr71100AdjustableVoltage;
    const QString unit = volt ? QStringLiteral(" V") : QStringLiteral(" mA");
    return {(volt ? "11 V; " : "22 mA; ") + up,
            Comma(c.toString(double(outBegin), 'f', 1), germanComma) + unit,
            (volt ? "0 V; " : "0 mA; ") + down,
            Comma(c.toString(double(outEnd), 'f', 1), germanComma) + unit};
  }
  const ErrorRow& row = kErrorRows[Kr71100NormaliseOutput(output, firmware)];
  QStringList items = {Comma(row.Up, germanComma) + up, QString::fromLatin1(row.Start)};
  if (firmware >= kKr71100NewerFirmware) {
    items << Comma(row.Down, germanComma) + down << QString::fromLatin1(row.End);
  }
  return items;
}

TKr71100OutputLimits Kr71100OutputLimitsFor(int output) {
  return {0.0f, output == kKr71100AdjustableVoltage ? 10.0f : 20.0f};
}

bool Kr71100OutputSpanOk(float begin, float end) {
  return AtPrecision(double(end) - double(begin), 1000.0) >= 1000;
}

QString Kr71100OutputSpanErrorText(int output) {
  return Kr71100Strings()["rsminspanne50c"] + (output == kKr71100AdjustableVoltage
                                                   ? QStringLiteral(" = 1 V")
                                                   : QStringLiteral(" = 1 mA"));
}
