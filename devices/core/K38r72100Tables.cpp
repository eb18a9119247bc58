#include "K38r72100Tables.h"

#include <cmath>

namespace {

constexpr auto R = TK72Class::Resistance;
constexpr auto M = TK72Class::Millivolt;
constexpr auto P = TK72Class::Potentiometer;
constexpr auto T = TK72Class::Thermocouple;

// clang-format off
const TK72Sensor kSensors[kK72SensorCount] = {
  // German, English, French name; code, class, set, min, max, span; hint
  {"Pt 100",  "Pt 100",  "Pt 100",   0, R, 0, -200,  850,  50, nullptr},
  {"Pt 200",  "Pt 200",  "Pt 200",  11, R, 1, -200,  850,  50, nullptr},
  {"Pt 500",  "Pt 500",  "Pt 500",  12, R, 1, -200,  850,  50, nullptr},
  {"Pt 1000", "Pt 1000", "Pt 1000",  1, R, 0, -200,  850,  50, nullptr},
  {"Ni 100",  "Ni 100",  "Ni 100",   2, R, 1,  -50,  180,  50, nullptr},
  {"Ni 200",  "Ni 200",  "Ni 200",  13, R, 1,  -50,  180,  50, nullptr},
  {"Ni 500",  "Ni 500",  "Ni 500",  14, R, 1,  -50,  180,  50, nullptr},
  {"Ni 1000", "Ni 1000", "Ni 1000", 15, R, 1,  -50,  180,  50, nullptr},
  {"Thermoelement Typ B", "Thermocouple Type B", "Thermocouple typ B", 16, T, 2, 250, 1820, 100, nullptr},
  {"Thermoelement Typ C (W5Re/W26Re)", "Thermocouple Type C (W5Re/W26Re)", "Thermocouple typ C (W5Re/W26Re)", 17, T, 2, 0, 2315, 100, nullptr},
  {"Thermoelement Typ D (W3Re/W25Re)", "Thermocouple Type D (W3Re/W25Re)", "Thermocouple typ D (W3Re/W25Re)", 18, T, 2, 0, 2315, 100, nullptr},
  {"Thermoelement Typ E", "Thermocouple Type E", "Thermocouple typ E", 19, T, 2, -270, 1000, 50, nullptr},
  {"Thermoelement Typ J", "Thermocouple Type J", "Thermocouple typ J",  3, T, 1, -210, 1200, 50, nullptr},
  {"Thermoelement Typ K", "Thermocouple Type K", "Thermocouple typ K",  4, T, 1, -270, 1372, 50, nullptr},
  {"Thermoelement Typ L", "Thermocouple Type L", "Thermocouple typ L", 20, T, 2, -200,  900, 50, nullptr},
  {"Thermoelement Typ N", "Thermocouple Type N", "Thermocouple typ N", 21, T, 2, -270, 1300, 50, nullptr},
  {"Thermoelement Typ R", "Thermocouple Type R", "Thermocouple typ R", 22, T, 2,  -50, 1768, 50, nullptr},
  {"Thermoelement Typ S", "Thermocouple Type S", "Thermocouple typ S", 23, T, 2,  -50, 1768, 50, nullptr},
  {"Thermoelement Typ T", "Thermocouple Type T", "Thermocouple typ T", 24, T, 2, -270,  400, 50, nullptr},
  {"Thermoelement Typ U", "Thermocouple Type U", "Thermocouple typ U", 25, T, 2, -270,  600, 50, nullptr},
  {"Potentiometer", "Potentiometer", "Potentiomètre", 8, P, 0, 0, 100, 10, nullptr},
  {"Widerstand 0...5 kOhm", "Resistance 0-5 kOhms", "Résistance 0-5 kOhm", 48, R, 0, 0, 5000, 100, nullptr},
  {"mV-Eingang ±125 mV (min. Spanne 5 mV)", "mV-Input ±125 mV (min. span 5 mV)", "mV-Entrée ±125 mV (Intervalle min. 5 mV)", 9, M, 0, -125, 125, 5, nullptr},
  {"mV-Eingang ±1000 mV (min. Spanne 50 mV)", "mV-Input ±1000 mV (min. span 50 mV)", "mV-Entrée ±1000 mV (Intervalle min. 50 mV)", 10, M, 0, -1000, 1000, 50, nullptr},
  {"KT210, KT230, KTY21-6, KTY23-6", "KT210, KT230, KTY21-6, KTY23-6", "KT210, KT230, KTY21-6, KTY23-6", 26, R, 3, -50, 150, 50, nullptr},
  {"KTY21-5, KTY23-5", "KTY21-5, KTY23-5", "KTY21-5, KTY23-5", 27, R, 3, -50, 150, 50, nullptr},
  {"KTY21-7, KTY23-7", "KTY21-7, KTY23-7", "KTY21-7, KTY23-7", 28, R, 3, -50, 150, 50, nullptr},
  {"KTY81-110, KTY81-120, KTY81-150, ..", "KTY81-110, KTY81-120, KTY81-150, ..", "KTY81-110, KTY81-120, KTY81-150, ..", 29, R, 3, -55, 150, 50,
   "KTY81-110, KTY81-120, KTY81-150, KTY82-110, KTY82-120, KTY82-150"},
  {"KTY81-121, KTY82-121, KTY82-151", "KTY81-121, KTY82-121, KTY82-151", "KTY81-121, KTY82-121, KTY82-151", 30, R, 3, -55, 150, 50, nullptr},
  {"KTY81-122, KTY82-122, KTY82-152", "KTY81-122, KTY82-122, KTY82-152", "KTY81-122, KTY82-122, KTY82-152", 31, R, 3, -55, 150, 50, nullptr},
  {"KTY83-110, KTY83-120, KTY83-150", "KTY83-110, KTY83-120, KTY83-150", "KTY83-110, KTY83-120, KTY83-150", 32, R, 3, -55, 175, 50, nullptr},
  {"KTY83-121", "KTY83-121", "KTY83-121", 33, R, 3, -55, 175, 50, nullptr},
  {"KTY83-122", "KTY83-122", "KTY83-122", 34, R, 3, -55, 175, 50, nullptr},
  {"KTY83-151", "KTY83-151", "KTY83-151", 35, R, 3, -55, 175, 50, nullptr},
  {"KTY83-152", "KTY83-152", "KTY83-152", 36, R, 3, -55, 175, 50, nullptr},
  {"KTY84-130, KTY84-150", "KTY84-130, KTY84-150", "KTY84-130, KTY84-150", 37, R, 3, -40, 300, 50, nullptr},
  {"KTY84-151", "KTY84-151", "KTY84-151", 38, R, 3, -40, 300, 50, nullptr},
  {"KTY84-152", "KTY84-152", "KTY84-152", 39, R, 3, -40, 300, 50, nullptr},
  {"KT100, KT110, KT130, KTY10-6, ..", "KT100, KT110, KT130, KTY10-6, ..", "KT100, KT110, KT130, KTY10-6, ..", 40, R, 3, -50, 150, 50,
   "KT100, KT110, KT130, KTY10-6, KTY10-62, KTY11-6, KTY13-6, KTY16-6, KTY19-6M, KTY19-6Z, ST-13, ST-15, ST-16, ST-20M, ST-20Z"},
  {"KTY10-5, KTY11-5, KTY13-5", "KTY10-5, KTY11-5, KTY13-5", "KTY10-5, KTY11-5, KTY13-5", 41, R, 3, -50, 150, 50, nullptr},
  {"KTY10-7, KTY11-7, KTY13-7", "KTY10-7, KTY11-7, KTY13-7", "KTY10-7, KTY11-7, KTY13-7", 42, R, 3, -50, 150, 50, nullptr},
  {"KTY81-210, KTY81-220, KTY81-250, ..", "KTY81-210, KTY81-220, KTY81-250, ..", "KTY81-210, KTY81-220, KTY81-250, ..", 43, R, 3, -55, 150, 50,
   "KTY81-210, KTY81-220, KTY81-250, KTY82-210, KTY82-220, KTY82-250"},
  {"KTY81-221, KTY82-221", "KTY81-221, KTY82-221", "KTY81-221, KTY82-221", 44, R, 3, -55, 150, 50, nullptr},
  {"KTY81-222, KTY82-222", "KTY81-222, KTY82-222", "KTY81-222, KTY82-222", 45, R, 3, -55, 150, 50, nullptr},
  {"KTY81-251, KTY82-251", "KTY81-251, KTY82-251", "KTY81-251, KTY82-251", 46, R, 3, -55, 150, 50, nullptr},
  {"KTY81-252, KTY82-252", "KTY81-252, KTY82-252", "KTY81-252, KTY82-252", 47, R, 3, -55, 150, 50, nullptr},
};

const TK72Output kOutputs[kK72OutputCount] = {
  // item            error high  error low  low      middle    high     zero     unit   scale
  {"0 ... 20 mA", "22 mA",  "0 mA", "0 mA", "10 mA",  "20 mA", nullptr, " mA", 0.2},
  {"4 ... 20 mA", "22 mA",  "4 mA", "4 mA", "12 mA",  "20 mA", "0 mA",  " mA", 0.2},
  {"0 ... 10 V",  "11 V",   "0 V",  "0 V",  "5 V",    "10 V",  nullptr, " V",  0.1},
  {"0 ... 5 V",   "5,5 V",  "0 V",  "0 V",  "2.5 V",  "5 V",   nullptr, " V",  0.05},
  {"0 ... 10 mA", "11 mA",  "0 mA", "0 mA", "5 mA",   "10 mA", nullptr, " mA", 0.1},
  {"2 ... 10 mA", "11 mA",  "2 mA", "2 mA", "6 mA",   "10 mA", "0 mA",  " mA", 0.1},
  {"2 ... 10 V",  "11 V",   "2 V",  "2 V",  "6 V",    "10 V",  "0 V",   " V",  0.1},
  {"1 ... 5 V",   "5,5 V",  "1 V",  "1 V",  "3 V",    "5 V",   "0 V",   " V",  0.05},
};
// clang-format on

}  // namespace

QString TK72Sensor::Name(const QString& language) const {
  if (language.startsWith(QLatin1String("de"))) return QString::fromUtf8(NameDe);
  if (language.startsWith(QLatin1String("fr"))) return QString::fromUtf8(NameFr);
  return QString::fromUtf8(NameEn);
}

std::span<const TK72Sensor> K72Sensors() { return kSensors; }

int K72SensorIndexForCode(uint8_t code) {
  for (int i = 0; i < kK72SensorCount; ++i)
    if (kSensors[i].Code == code) return i;
  return -1;
}

const TK72Sensor* K72SensorAt(int index) {
  return index >= 0 && index < kK72SensorCount ? &kSensors[index] : nullptr;
}

QStringList K72ConnectionKeys(TK72Class c) {
  switch (c) {
    case TK72Class::Resistance:
      return {"rs4leiter", "rs3leiter", "rs2leiter"};
    case TK72Class::Millivolt:
      return {"rs2leiter"};
    case TK72Class::Potentiometer:
      return {"rs3leiter"};
    case TK72Class::Thermocouple:
      return {"rsintern", "rsextern", "rsaus", "rsmanuell"};
  }
  return {};
}

uint8_t K72ConnectionCode(TK72Class c, int item) {
  // The single item of these lists is not its own code: the device wants the
  // wiring it actually uses.
  if (c == TK72Class::Millivolt) return 2;
  if (c == TK72Class::Potentiometer) return 1;
  return static_cast<uint8_t>(item >= 0 && item < K72ConnectionKeys(c).size() ? item : 0);
}

int K72ConnectionItem(TK72Class c, uint8_t code) {
  return code < K72ConnectionKeys(c).size() ? code : 0;
}

QString K72RangeUnit(const TK72Sensor& s) {
  switch (s.Class) {
    case TK72Class::Millivolt:
      return QStringLiteral("mV");
    case TK72Class::Potentiometer:
      return QStringLiteral("%");
    default:
      return s.Code == kK72ResistanceCode ? QStringLiteral("Ohm") : QStringLiteral("°C");
  }
}

TK72Limits K72RangeLimits(const TK72Sensor& s) {
  return {s.Min, s.Max - s.Span, s.Min + s.Span, s.Max};
}

bool K72SpanValid(const TK72Sensor& s, double start, double end) {
  // The spin edits hold one decimal; compare on that grid so that a span
  // typed exactly is not refused for a float rounding of the stored values.
  return std::llround((end - start) * 10.0) >= std::llround(double{s.Span} * 10.0);
}

std::span<const TK72Output> K72Outputs() { return kOutputs; }

const TK72Output* K72OutputForCode(uint8_t code) {
  const int item = code & 0x0F;
  return item < kK72OutputCount ? &kOutputs[item] : nullptr;
}
