// The characteristic editor's CSV import on arbitrary text, then what the
// editor does with an import: the grid rows in the window's signal, unit and
// locale, OK's compaction, check and storing into the record.
//
// Round trip: the grid an import gives, exported and imported again, gives
// the same grid rows (the rows holding two numbers, moved up); a stored
// characteristic, shown in the grid and stored again, is the same.
//
// The last input byte chooses the window's state: signal (bit 0), unit
// (bit 1), German or C locale (bit 2).
#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CharacteristicTable.h"

namespace {

// A property that does not hold names its line: the crash input alone does
// not say which of them failed.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "property failed: %s:%d\n", __FILE__, line);
  std::abort();
}

// The rows that hold a number in both cells, moved to the top, as an
// export writes them.
TCharGrid PointRows(const TCharGrid& grid, const QLocale& locale) {
  TCharGrid rows;
  size_t n = 0;
  for (const TCharRow& row : grid)
    if (CharCellNumber(row.Input, locale) && CharCellWholeNumber(row.Temperature))
      rows[n++] = row;
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const uint8_t choice = size > 0 ? data[size - 1] : 0;
  const TCharSignal signal = (choice & 1) ? TCharSignal::MilliVolt : TCharSignal::Ohm;
  const int tempUnit = (choice >> 1) & 1;
  static const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale& locale = (choice & 4) ? german : QLocale::c();

  const TCharCsvImport import = ParseCharCsv(text);
  if (import.Error != TCharCsvError::None) {
    Check(import.Points.isEmpty());
    Check((import.Error == TCharCsvError::NotANumber) == (import.Line > 0));
    return 0;
  }
  Check(!import.Points.isEmpty() && import.Points.size() <= kCharRows);
  const TCharGrid grid = CharGridFromCsv(import, signal, tempUnit, locale);

  // Export and import again: the same point rows.
  const QString exported = CharCsvText(grid, signal, tempUnit, locale);
  const TCharCsvImport reimport = ParseCharCsv(exported);
  const TCharGrid rows = PointRows(grid, locale);
  if (rows[0] == TCharRow{}) {
    Check(reimport.Error == TCharCsvError::NoRows);
  } else {
    Check(reimport.Error == TCharCsvError::None);
    Check(reimport.Signal == signal && reimport.TempUnit == tempUnit);
    Check(CharGridFromCsv(reimport, signal, tempUnit, locale) == rows);
  }

  // OK in the editor.
  TCharGrid compacted = grid;
  const int count = CompactCharGrid(compacted, locale);
  Check(count >= 0 && count <= kCharRows);
  (void)FirstCharRowProblem(grid, locale);
  (void)CharChartPoints(grid, locale);
  if (!IsValidCharacteristic(compacted, count, locale)) return 0;
  // Stored, shown again and stored again: the same characteristic (the first
  // store may round an input value to the nearest single).
  TDeviceRecord record;
  StoreCharacteristic(record, QStringLiteral("fuzz"), signal, compacted, count, tempUnit, locale);
  TCharGrid shown = CharGridFromRecord(record, signal, tempUnit, locale);
  const int shownCount = CompactCharGrid(shown, locale);
  Check(shownCount == count);
  TDeviceRecord again;
  StoreCharacteristic(again, QStringLiteral("fuzz"), signal, shown, shownCount, tempUnit, locale);
  Check(SameCharacteristic(record, again));
  return 0;
}
