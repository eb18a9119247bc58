/*
 * Copies the constant model table into rows that own their strings, and picks a row's description
 * by language prefix.
 */
#include "DeviceTable.h"

#include "ModelTable.h"
#include "ProgramState.h"

std::array<TDeviceRow, 7> BuiltInDeviceTable() {
  std::array<TDeviceRow, 7> rows;
  for (const TModelDescriptor& m : ModelTable()) {
    // Placed by Row, not by position in the table; at() throws if Row is outside 0 to 6.
    TDeviceRow& row = rows.at(static_cast<size_t>(m.Row));
    row.Model = QString::fromLatin1(m.Number);
    row.TextDe = QString::fromUtf8(m.TextDe);
    row.TextEn = QString::fromUtf8(m.TextEn);
    row.TextFr = QString::fromUtf8(m.TextFr);
    // CodeLo 2 and CodeHi 4 give 0x0402.
    row.Code = static_cast<uint16_t>(m.CodeHi << 8 | m.CodeLo);
    row.IconName = QString::fromLatin1(m.IconName);
  }
  return rows;
}

QString DeviceDescription(const TDeviceRow& row, const QString& language) {
  const QString ll = LanguagePrefix(language);
  if (ll == "de") return row.TextDe;
  if (ll == "fr") return row.TextFr;
  return row.TextEn;
}
