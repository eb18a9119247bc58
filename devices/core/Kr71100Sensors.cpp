// Sensor table of the universal transmitter KR71100, one row per entry of the
// full list; the firmware bounds pick the rows a device offers. Pt, Ni, KTY and
// the editable characteristic appear twice: the devices before firmware 0x0200
// need wider minimum spans than the later ones. Kind, unit, limits and DIP code
// of such a pair agree.
#include "Kr71100Tables.h"
#include "ProgramState.h"

namespace {

constexpr auto Res = TKr71100Kind::Resistance;
constexpr auto MV = TKr71100Kind::Millivolt;
constexpr auto Tc = TKr71100Kind::Thermocouple;
constexpr auto Pot = TKr71100Kind::Potentiometer;
constexpr auto DegC = TKr71100Unit::Celsius;
constexpr auto Ohm = TKr71100Unit::Ohm;
constexpr auto MVu = TKr71100Unit::Millivolt;
constexpr auto Pct = TKr71100Unit::Percent;
constexpr uint8_t kNo = kKr71100NoDip;
// Rows for the older devices are listed below 0x0200, those for the newer
// ones from 0x0200 on, so every firmware word sees one complete list.
constexpr uint16_t kOlder = kKr71100NewerFirmware;
constexpr uint16_t kNewer = kKr71100NewerFirmware;

constexpr const char* kHint =
    "KT100, KT110, KT130, KTY10-6, KTY10-62, KTY11-6, KTY13-6, KTY16-6, KTY19-6M, KTY19-6Z, "
    "ST-13, ST-15, ST-16, ST-20M, ST-20Z";

// clang-format off
//  German name, English name, French name, code, DIP, kind, unit, min, max, min. span,
//  listed from firmware, listed below firmware, hover hint
const TKr71100Sensor kSensors[kKr71100SensorRows] = {
  {"Pt 100",                                  "Pt 100",                              "Pt 100",                                     0,  0x00, Res, DegC, -200.0f,  850.0f,  50.0f,  0,      kOlder, nullptr},  // 0
  {"Pt 200",                                  "Pt 200",                              "Pt 200",                                     9,  kNo,  Res, DegC, -200.0f,  850.0f,  50.0f,  0,      kOlder, nullptr},  // 1
  {"Pt 500",                                  "Pt 500",                              "Pt 500",                                     10, kNo,  Res, DegC, -200.0f,  850.0f,  50.0f,  0,      kOlder, nullptr},  // 2
  {"Pt 1000",                                 "Pt 1000",                             "Pt 1000",                                    1,  0x01, Res, DegC, -200.0f,  850.0f,  50.0f,  0,      kOlder, nullptr},  // 3
  {"Pt 100",                                  "Pt 100",                              "Pt 100",                                     0,  0x00, Res, DegC, -200.0f,  850.0f,  10.0f,  kNewer, 0,      nullptr},  // 4
  {"Pt 200",                                  "Pt 200",                              "Pt 200",                                     9,  kNo,  Res, DegC, -200.0f,  850.0f,  10.0f,  kNewer, 0,      nullptr},  // 5
  {"Pt 500",                                  "Pt 500",                              "Pt 500",                                     10, kNo,  Res, DegC, -200.0f,  850.0f,  10.0f,  kNewer, 0,      nullptr},  // 6
  {"Pt 1000",                                 "Pt 1000",                             "Pt 1000",                                    1,  0x01, Res, DegC, -200.0f,  850.0f,  10.0f,  kNewer, 0,      nullptr},  // 7
  {"Ni 100",                                  "Ni 100",                              "Ni 100",                                     2,  0x02, Res, DegC, -60.0f,   250.0f,  50.0f,  0,      kOlder, nullptr},  // 8
  {"Ni 200",                                  "Ni 200",                              "Ni 200",                                     11, kNo,  Res, DegC, -60.0f,   250.0f,  50.0f,  0,      kOlder, nullptr},  // 9
  {"Ni 500",                                  "Ni 500",                              "Ni 500",                                     12, kNo,  Res, DegC, -60.0f,   250.0f,  50.0f,  0,      kOlder, nullptr},  // 10
  {"Ni 1000",                                 "Ni 1000",                             "Ni 1000",                                    13, kNo,  Res, DegC, -60.0f,   250.0f,  50.0f,  0,      kOlder, nullptr},  // 11
  {"Ni 100",                                  "Ni 100",                              "Ni 100",                                     2,  0x02, Res, DegC, -60.0f,   250.0f,  10.0f,  kNewer, 0,      nullptr},  // 12
  {"Ni 200",                                  "Ni 200",                              "Ni 200",                                     11, kNo,  Res, DegC, -60.0f,   250.0f,  10.0f,  kNewer, 0,      nullptr},  // 13
  {"Ni 500",                                  "Ni 500",                              "Ni 500",                                     12, kNo,  Res, DegC, -60.0f,   250.0f,  10.0f,  kNewer, 0,      nullptr},  // 14
  {"Ni 1000",                                 "Ni 1000",                             "Ni 1000",                                    13, kNo,  Res, DegC, -60.0f,   250.0f,  10.0f,  kNewer, 0,      nullptr},  // 15
  {"Thermoelement Typ B",                     "Thermocouple Type B",                 "Thermocouple typ B",                         14, kNo,  Tc,  DegC, 250.0f,   1820.0f, 100.0f, 0,      0,      nullptr},  // 16
  {"Thermoelement Typ C (W5Re/W26Re)",        "Thermocouple Type C (W5Re/W26Re)",    "Thermocouple typ C (W5Re/W26Re)",            15, kNo,  Tc,  DegC, 0.0f,     2315.0f, 100.0f, 0,      0,      nullptr},  // 17
  {"Thermoelement Typ D (W3Re/W25Re)",        "Thermocouple Type D (W3Re/W25Re)",    "Thermocouple typ D (W3Re/W25Re)",            16, kNo,  Tc,  DegC, 0.0f,     2315.0f, 100.0f, 0,      0,      nullptr},  // 18
  {"Thermoelement Typ E",                     "Thermocouple Type E",                 "Thermocouple typ E",                         17, kNo,  Tc,  DegC, -270.0f,  1000.0f, 50.0f,  0,      0,      nullptr},  // 19
  {"Thermoelement Typ J",                     "Thermocouple Type J",                 "Thermocouple typ J",                         3,  0x03, Tc,  DegC, -210.0f,  1200.0f, 50.0f,  0,      0,      nullptr},  // 20
  {"Thermoelement Typ K",                     "Thermocouple Type K",                 "Thermocouple typ K",                         4,  0x04, Tc,  DegC, -270.0f,  1372.0f, 50.0f,  0,      0,      nullptr},  // 21
  {"Thermoelement Typ L",                     "Thermocouple Type L",                 "Thermocouple typ L",                         18, kNo,  Tc,  DegC, -200.0f,  900.0f,  50.0f,  0,      0,      nullptr},  // 22
  {"Thermoelement Typ N",                     "Thermocouple Type N",                 "Thermocouple typ N",                         19, kNo,  Tc,  DegC, -270.0f,  1300.0f, 50.0f,  0,      0,      nullptr},  // 23
  {"Thermoelement Typ R",                     "Thermocouple Type R",                 "Thermocouple typ R",                         20, kNo,  Tc,  DegC, -50.0f,   1768.0f, 50.0f,  0,      0,      nullptr},  // 24
  {"Thermoelement Typ S",                     "Thermocouple Type S",                 "Thermocouple typ S",                         21, kNo,  Tc,  DegC, -50.0f,   1768.0f, 50.0f,  0,      0,      nullptr},  // 25
  {"Thermoelement Typ T",                     "Thermocouple Type T",                 "Thermocouple typ T",                         22, kNo,  Tc,  DegC, -270.0f,  400.0f,  50.0f,  0,      0,      nullptr},  // 26
  {"Thermoelement Typ U",                     "Thermocouple Type U",                 "Thermocouple typ U",                         23, kNo,  Tc,  DegC, -270.0f,  600.0f,  50.0f,  0,      0,      nullptr},  // 27
  {"Widerstand 0...5 kOhm",                   "Resistance 0-5 kOhms",                "Résistance 0-5 kOhm",                        5,  0x05, Res, Ohm,  0.0f,     5000.0f, 100.0f, 0,      0,      nullptr},  // 28
  {"mV-Eingang ±100 mV (min. Spanne 5 mV)",   "mV-Input ±100 mV (min. span 5 mV)",   "mV-Entrée ±100 mV (Intervalle min. 5 mV)",   6,  0x06, MV,  MVu,  -100.0f,  100.0f,  5.0f,   0,      0,      nullptr},  // 29
  {"mV-Eingang ±1000 mV (min. Spanne 50 mV)", "mV-Input ±1000 mV (min. span 50 mV)", "mV-Entrée ±1000 mV (Intervalle min. 50 mV)", 7,  0x16, MV,  MVu,  -1000.0f, 1000.0f, 50.0f,  0,      0,      nullptr},  // 30
  {"Potentiometer",                           "Potentiometer",                       "Potentiomètre",                              8,  0x1D, Pot, Pct,  0.0f,     100.0f,  10.0f,  0,      0,      nullptr},  // 31
  {"KT210, KT230, KTY21-6, KTY23-6",          "KT210, KT230, KTY21-6, KTY23-6",      "KT210, KT230, KTY21-6, KTY23-6",             24, kNo,  Res, DegC, -50.0f,   150.0f,  50.0f,  0,      kOlder, nullptr},  // 32
  {"KTY21-5, KTY23-5",                        "KTY21-5, KTY23-5",                    "KTY21-5, KTY23-5",                           25, kNo,  Res, DegC, -50.0f,   150.0f,  50.0f,  0,      kOlder, nullptr},  // 33
  {"KTY21-7, KTY23-7",                        "KTY21-7, KTY23-7",                    "KTY21-7, KTY23-7",                           26, kNo,  Res, DegC, -50.0f,   150.0f,  50.0f,  0,      kOlder, nullptr},  // 34
  {"KT100, KT110, KT130, KTY10-6, ..",        "KT100, KT110, KT130, KTY10-6, ..",    "KT100, KT110, KT130, KTY10-6, ..",           27, kNo,  Res, DegC, -50.0f,   150.0f,  50.0f,  0,      kOlder, kHint},  // 35
  {"KTY10-5, KTY11-5, KTY13-5",               "KTY10-5, KTY11-5, KTY13-5",           "KTY10-5, KTY11-5, KTY13-5",                  28, kNo,  Res, DegC, -50.0f,   150.0f,  50.0f,  0,      kOlder, nullptr},  // 36
  {"KTY10-7, KTY11-7, KTY13-7",               "KTY10-7, KTY11-7, KTY13-7",           "KTY10-7, KTY11-7, KTY13-7",                  29, kNo,  Res, DegC, -50.0f,   150.0f,  50.0f,  0,      kOlder, nullptr},  // 37
  {"KT210, KT230, KTY21-6, KTY23-6",          "KT210, KT230, KTY21-6, KTY23-6",      "KT210, KT230, KTY21-6, KTY23-6",             24, kNo,  Res, DegC, -50.0f,   150.0f,  25.0f,  kNewer, 0,      nullptr},  // 38
  {"KTY21-5, KTY23-5",                        "KTY21-5, KTY23-5",                    "KTY21-5, KTY23-5",                           25, kNo,  Res, DegC, -50.0f,   150.0f,  25.0f,  kNewer, 0,      nullptr},  // 39
  {"KTY21-7, KTY23-7",                        "KTY21-7, KTY23-7",                    "KTY21-7, KTY23-7",                           26, kNo,  Res, DegC, -50.0f,   150.0f,  25.0f,  kNewer, 0,      nullptr},  // 40
  {"KT100, KT110, KT130, KTY10-6, ..",        "KT100, KT110, KT130, KTY10-6, ..",    "KT100, KT110, KT130, KTY10-6, ..",           27, kNo,  Res, DegC, -50.0f,   150.0f,  25.0f,  kNewer, 0,      kHint},  // 41
  {"KTY10-5, KTY11-5, KTY13-5",               "KTY10-5, KTY11-5, KTY13-5",           "KTY10-5, KTY11-5, KTY13-5",                  28, kNo,  Res, DegC, -50.0f,   150.0f,  25.0f,  kNewer, 0,      nullptr},  // 42
  {"KTY10-7, KTY11-7, KTY13-7",               "KTY10-7, KTY11-7, KTY13-7",           "KTY10-7, KTY11-7, KTY13-7",                  29, kNo,  Res, DegC, -50.0f,   150.0f,  25.0f,  kNewer, 0,      nullptr},  // 43
  {"Eingebbare Kennlinie",                    "Editable characteristic",             "Caractéristique modifiable",                 30, kNo,  Res, DegC, -1000.0f, 1000.0f, 25.0f,  0,      kOlder, nullptr},  // 44
  {"Eingebbare Kennlinie",                    "Editable characteristic",             "Caractéristique modifiable",                 30, kNo,  Res, DegC, -1000.0f, 1000.0f, 25.0f,  kNewer, 0,      nullptr},  // 45
};
// clang-format on

}  // namespace

std::span<const TKr71100Sensor> Kr71100Sensors() { return kSensors; }

const TKr71100Sensor* Kr71100SensorRow(int row) {
  return row >= 0 && row < kKr71100SensorRows ? &kSensors[row] : nullptr;
}

QString TKr71100Sensor::Name(const QString& language) const {
  const QString ll = LanguagePrefix(language);
  if (ll == "de") return QString::fromUtf8(NameDe);
  if (ll == "fr") return QString::fromUtf8(NameFr);
  return QString::fromUtf8(NameEn);
}

int TKr71100SensorList::RowOf(int item) const {
  return item >= 0 && item < static_cast<int>(RowMap.size()) ? RowMap[item] : -1;
}

int TKr71100SensorList::ItemForCode(uint8_t code) const {
  for (int i = 0; i < Count(); ++i) {
    const TKr71100Sensor* s = SensorOf(i);
    if (s != nullptr && s->Code == code) return i;
  }
  return -1;
}

TKr71100SensorList BuildKr71100SensorList(uint16_t firmware, const QString& language) {
  TKr71100SensorList list;
  for (int row = 0; row < kKr71100SensorRows; ++row) {
    const TKr71100Sensor& s = kSensors[row];
    if (!s.ListedFor(firmware)) continue;
    list.RowMap[list.Names.size()] = row;
    list.Names << s.Name(language);
  }
  return list;
}

QString Kr71100SensorHint(const TKr71100SensorList& list, int item) {
  const TKr71100Sensor* s = list.SensorOf(item);
  return s != nullptr && s->Hint != nullptr ? QString::fromUtf8(s->Hint) : QString();
}
