#include "DeviceTable.h"

#include "ProgramState.h"

std::array<TDeviceRow, 7> BuiltInDeviceTable() {
  // clang-format off
  return {{
    {"", "71400", "Temperatur-Messumformer",     "Temperature Transmitter",     "Transmetteur de température",     0x0000, "IDB_K38R71400_64"},
    {"", "72100", "Universal-Messumformer",      "Universal Transmitter",       "Transmetteur universel",          0x0100, "IDB_K38R72100_64"},
    {"", "71100", "Temperatur-Messumformer",     "Temperature Transmitter",     "Transmetteur de température",     0x0002, "IDB_KR71100_64"},
    {"", "71300", "Pt-Temperatur-Messumformer",  "Pt Temperature Transmitter",  "Pt Transmetteur de température",  0x0202, "IDB_KR71100_64"},
    {"", "71500", "Ni-Temperatur-Messumformer",  "Ni Temperature Transmitter",  "Ni Transmetteur de température",  0x0402, "IDB_KR71100_64"},
    {"", "71700", "KTY-Temperatur-Messumformer", "KTY Temperature Transmitter", "KTY Transmetteur de température", 0x0602, "IDB_KR71100_64"},
    {"", "71900", "Thermoelement-Messumformer",  "TC Temperature Transmitter",  "TC Transmetteur de température",  0x0802, "IDB_KR71100_64"},
  }};
  // clang-format on
}

QString DeviceDescription(const TDeviceRow& row, const QString& language) {
  const QString ll = LanguagePrefix(language);
  if (ll == "de") return row.TextDe;
  if (ll == "fr") return row.TextFr;
  return row.TextEn;
}
