// Sensor tables of the four temperature transmitters, one row per list entry.
// Every sensor of these models measures a temperature, so the °C/°F
// conversions always apply.
#include "Kr713x0Tables.h"

namespace {

// clang-format off
//                 German name, English name, French name, code, DIP, min °C, max °C, min. span K, hover hint
const TSensorEntry kKr71300Sensors[] = {
  {"Pt 100    (TK 3850)", "Pt 100    (Tc 3850)", "Pt 100    (Ct 3850)", 0, 0, -200.0f, 850.0f, 25.0f, nullptr},
  {"Pt 200    (TK 3850)", "Pt 200    (Tc 3850)", "Pt 200    (Ct 3850)", 9, 1, -200.0f, 850.0f, 25.0f, nullptr},
  {"Pt 500    (TK 3850)", "Pt 500    (Tc 3850)", "Pt 500    (Ct 3850)", 10, 2, -200.0f, 850.0f, 25.0f, nullptr},
  {"Pt 1000  (TK 3850)", "Pt 1000  (Tc 3850)", "Pt 1000  (Ct 3850)", 1, 3, -200.0f, 850.0f, 25.0f, nullptr},
  {"Pt 2000  (TK 3850)", "Pt 2000  (Tc 3850)", "Pt 2000  (Ct 3850)", 31, 4, -200.0f, 400.0f, 25.0f, nullptr},
  {"JPt 50     (TK 3916)", "JPt 50     (Tc 3916)", "JPt 50     (Ct 3916)", 32, 5, -200.0f, 650.0f, 25.0f, nullptr},
  {"JPt 100   (TK 3916)", "JPt 100   (Tc 3916)", "JPt 100   (Ct 3916)", 33, 6, -200.0f, 510.0f, 25.0f, nullptr},
};
// Row order is the order of the sensor list, while the code is what a record stores, and the two
// are unrelated: position 1 has code 34, position 2 has code 11. Rows can therefore be found only
// through SensorIndexForCode. The three Ni 1000 rows differ in coefficient, code and upper limit
// (250, 200 and 150 °C), so the full name is needed to tell them apart. For the last one the
// limits -50 and 150 with a span of 25 give starts from -50 to 125 and ends from -25 to 150.
const TSensorEntry kKr71500Sensors[] = {
  {"Ni 100    (TK 6180)", "Ni 100    (Tc 6180)", "Ni 100    (Ct 6180)", 2, 0, -60.0f, 250.0f, 25.0f, nullptr},
  {"Ni 120    (TK 6720)", "Ni 120    (Tc 6720)", "Ni 120    (Ct 6720)", 34, 1, -80.0f, 260.0f, 25.0f, nullptr},
  {"Ni 200    (TK 6180)", "Ni 200    (Tc 6180)", "Ni 200    (Ct 6180)", 11, 2, -60.0f, 250.0f, 25.0f, nullptr},
  {"Ni 500    (TK 6180)", "Ni 500    (Tc 6180)", "Ni 500    (Ct 6180)", 12, 3, -60.0f, 250.0f, 25.0f, nullptr},
  {"Ni 1000  (TK 6180)", "Ni 1000  (Tc 6180)", "Ni 1000  (Ct 6180)", 13, 4, -60.0f, 250.0f, 25.0f, nullptr},
  {"Ni 1000  (TK 6370)", "Ni 1000  (Tc 6370)", "Ni 1000  (Ct 6370)", 35, 5, -60.0f, 200.0f, 25.0f, nullptr},
  {"Ni 1000  (TK 5000)", "Ni 1000  (Tc 5000)", "Ni 1000  (Ct 5000)", 36, 6, -50.0f, 150.0f, 25.0f, nullptr},
};
// The DIP column is not the row number: it skips 7, 15 and 23, so the row after 6 has 8 and every
// later row is shifted. A new row needs its own DIP value and must not be numbered by position.
// Names ending in ".." are shortened, and those rows carry the full list of types as hover hint;
// the others have nullptr there. The names are the same in all three languages. Code 53 is left
// out between 52 and 54 because the thermocouple table uses it.
const TSensorEntry kKr71700Sensors[] = {
  {"KT210, KT230, KTY21-6, KTY23-6", "KT210, KT230, KTY21-6, KTY23-6", "KT210, KT230, KTY21-6, KTY23-6", 24, 0, -50.0f, 150.0f, 25.0f, nullptr},
  {"KTY21-5, KTY23-5", "KTY21-5, KTY23-5", "KTY21-5, KTY23-5", 25, 1, -50.0f, 150.0f, 25.0f, nullptr},
  {"KTY21-7, KTY23-7", "KTY21-7, KTY23-7", "KTY21-7, KTY23-7", 26, 2, -50.0f, 150.0f, 25.0f, nullptr},
  {"KTY81-110, KTY81-120, KTY81-150, ..", "KTY81-110, KTY81-120, KTY81-150, ..", "KTY81-110, KTY81-120, KTY81-150, ..", 37, 3, -55.0f, 150.0f, 25.0f, "KTY81-110, KTY81-120, KTY81-150, KTY82-110, KTY82-120, KTY82-150"},
  {"KTY81-121, KTY82-121", "KTY81-121, KTY82-121", "KTY81-121, KTY82-121", 38, 4, -55.0f, 150.0f, 25.0f, nullptr},
  {"KTY81-122, KTY82-122", "KTY81-122, KTY82-122", "KTY81-122, KTY82-122", 39, 5, -55.0f, 150.0f, 25.0f, nullptr},
  {"KTY83-110, KTY83-120, KTY83-150", "KTY83-110, KTY83-120, KTY83-150", "KTY83-110, KTY83-120, KTY83-150", 40, 6, -55.0f, 175.0f, 25.0f, nullptr},
  {"KTY83-121", "KTY83-121", "KTY83-121", 41, 8, -55.0f, 175.0f, 25.0f, nullptr},
  {"KTY83-122", "KTY83-122", "KTY83-122", 42, 9, -55.0f, 175.0f, 25.0f, nullptr},
  {"KTY83-151", "KTY83-151", "KTY83-151", 43, 10, -55.0f, 175.0f, 25.0f, nullptr},
  {"KTY83-152", "KTY83-152", "KTY83-152", 44, 11, -55.0f, 175.0f, 25.0f, nullptr},
  {"KTY84-130, KTY84-150", "KTY84-130, KTY84-150", "KTY84-130, KTY84-150", 45, 12, -40.0f, 300.0f, 25.0f, nullptr},
  {"KTY84-151", "KTY84-151", "KTY84-151", 46, 13, -40.0f, 300.0f, 25.0f, nullptr},
  {"KTY84-152", "KTY84-152", "KTY84-152", 47, 14, -40.0f, 300.0f, 25.0f, nullptr},
  {"KT100, KT110, KT130, KTY10-6, ..", "KT100, KT110, KT130, KTY10-6, ..", "KT100, KT110, KT130, KTY10-6, ..", 27, 16, -50.0f, 150.0f, 25.0f, "KT100, KT110, KT130, KTY10-6, KTY10-62, KTY11-6, KTY13-6, KTY16-6, KTY19-6M, KTY19-6Z, ST-13, ST-15, ST-16, ST-20M, ST-20Z"},
  {"KTY10-5, KTY11-5, KTY13-5", "KTY10-5, KTY11-5, KTY13-5", "KTY10-5, KTY11-5, KTY13-5", 28, 17, -50.0f, 150.0f, 25.0f, nullptr},
  {"KTY10-7, KTY11-7, KTY13-7", "KTY10-7, KTY11-7, KTY13-7", "KTY10-7, KTY11-7, KTY13-7", 29, 18, -50.0f, 150.0f, 25.0f, nullptr},
  {"KTY81-210, KTY81-220, KTY81-250, ..", "KTY81-210, KTY81-220, KTY81-250, ..", "KTY81-210, KTY81-220, KTY81-250, ..", 48, 19, -55.0f, 150.0f, 25.0f, "KTY81-210, KTY81-220, KTY81-250, KTY82-210, KTY82-220, KTY82-250"},
  {"KTY81-221, KTY82-221", "KTY81-221, KTY82-221", "KTY81-221, KTY82-221", 49, 20, -55.0f, 150.0f, 25.0f, nullptr},
  {"KTY81-222, KTY82-222", "KTY81-222, KTY82-222", "KTY81-222, KTY82-222", 50, 21, -55.0f, 150.0f, 25.0f, nullptr},
  {"KTY81-251, KTY82-251", "KTY81-251, KTY82-251", "KTY81-251, KTY82-251", 51, 22, -55.0f, 150.0f, 25.0f, nullptr},
  {"KTY81-252, KTY82-252", "KTY81-252, KTY82-252", "KTY81-252, KTY82-252", 52, 24, -55.0f, 150.0f, 25.0f, nullptr},
  {"KTY82-151", "KTY82-151", "KTY82-151", 54, 25, -55.0f, 150.0f, 25.0f, nullptr},
  {"KTY82-152", "KTY82-152", "KTY82-152", 55, 26, -55.0f, 150.0f, 25.0f, nullptr},
};
// The minimum span is not uniform here: types A, B, C and D need 100 K, the others 50 K. This
// moves the ends of the range lists: type B, with limits 250 and 1820, offers starts up to 1720
// and ends from 350, while type K, with limits -270 and 1372, offers starts up to 1322 and ends
// from -220. The DIP column skips 7, as in the KTY table. Type K comes before type J although its
// code, 4, is the higher one, so sorting by code would change the list the user sees.
const TSensorEntry kKr71900Sensors[] = {
  {"Thermoelement Typ K", "Thermocouple Type K", "Thermocouple typ K", 4, 0, -270.0f, 1372.0f, 50.0f, nullptr},
  {"Thermoelement Typ J", "Thermocouple Type J", "Thermocouple typ J", 3, 1, -210.0f, 1200.0f, 50.0f, nullptr},
  {"Thermoelement Typ A", "Thermocouple Type A", "Thermocouple typ A", 53, 2, 0.0f, 2500.0f, 100.0f, nullptr},
  {"Thermoelement Typ B", "Thermocouple Type B", "Thermocouple typ B", 14, 3, 250.0f, 1820.0f, 100.0f, nullptr},
  {"Thermoelement Typ C (W5Re/W26Re)", "Thermocouple Type C (W5Re/W26Re)", "Thermocouple typ C (W5Re/W26Re)", 15, 4, 0.0f, 2315.0f, 100.0f, nullptr},
  {"Thermoelement Typ D (W3Re/W25Re)", "Thermocouple Type D (W3Re/W25Re)", "Thermocouple typ D (W3Re/W25Re)", 16, 5, 0.0f, 2315.0f, 100.0f, nullptr},
  {"Thermoelement Typ E", "Thermocouple Type E", "Thermocouple typ E", 17, 6, -270.0f, 1000.0f, 50.0f, nullptr},
  {"Thermoelement Typ L", "Thermocouple Type L", "Thermocouple typ L", 18, 8, -200.0f, 900.0f, 50.0f, nullptr},
  {"Thermoelement Typ N", "Thermocouple Type N", "Thermocouple typ N", 19, 9, -270.0f, 1300.0f, 50.0f, nullptr},
  {"Thermoelement Typ R", "Thermocouple Type R", "Thermocouple typ R", 20, 10, -50.0f, 1768.0f, 50.0f, nullptr},
  {"Thermoelement Typ S", "Thermocouple Type S", "Thermocouple typ S", 21, 11, -50.0f, 1768.0f, 50.0f, nullptr},
  {"Thermoelement Typ T", "Thermocouple Type T", "Thermocouple typ T", 22, 12, -270.0f, 400.0f, 50.0f, nullptr},
  {"Thermoelement Typ U", "Thermocouple Type U", "Thermocouple typ U", 23, 13, -270.0f, 600.0f, 50.0f, nullptr},
};
// clang-format on

}  // namespace

// The span refers to the static table and copies nothing, so it stays valid for the whole run. It
// takes its length from the array, and an added row reaches the lists without a count to update.
std::span<const TSensorEntry> Kr71300Sensors() { return kKr71300Sensors; }
// A position in this span is also the position in the sensor list, so moving a row moves its entry
// but leaves the stored codes valid.
std::span<const TSensorEntry> Kr71500Sensors() { return kKr71500Sensors; }
// The only one of the four tables with hover hints, so readers of the hint must accept nullptr.
std::span<const TSensorEntry> Kr71700Sensors() { return kKr71700Sensors; }
// Codes are unique across all four tables, so a code from another model's record finds no row here
// instead of a wrong one.
std::span<const TSensorEntry> Kr71900Sensors() { return kKr71900Sensors; }
