#include "CharacteristicTable.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

#include "NumberText.h"
#include "RecordHelpers.h"
#include "Temperature.h"

namespace {

// Limits OK applies to a row (in the shown units).
constexpr double kMaxInput = 8000.0;
constexpr int64_t kMinShownTemperature = -500;
// A temperature cell whose °C value lies below this is refused at once.
constexpr int64_t kMinCellCelsius = -7000;
// The fine input ranges of the device.
constexpr double kFineOhmMax = 650.0;
constexpr double kFineMilliVolt = 100.0;

int32_t ToInt32(double v) {
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  return int32_t(std::clamp(v, lo, hi));
}

// Round to the nearest whole number, halves to even (the default rounding
// mode), as the device's other temperature texts are rounded.
double RoundHalfEven(double v) { return std::nearbyint(v); }

bool IsEmpty(const QString& s) { return s.trimmed().isEmpty(); }

// A number of a CSV field: decimal point, or a decimal comma where the
// fields are separated by semicolons.
std::optional<double> CsvNumber(QString field, bool commaDecimal) {
  field = field.trimmed();
  if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
    field = field.mid(1, field.size() - 2).trimmed();
  if (commaDecimal) field.replace(',', '.');
  bool ok = false;
  const double v = QLocale::c().toDouble(field, &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

// --- Numbers and temperatures ------------------------------------------------------

int32_t ShownCharTemperature(int32_t celsius, int tempUnit) {
  return ToInt32(RoundHalfEven(ToDisplayTemp(celsius, tempUnit)));
}

int32_t StoredCharTemperature(int64_t shown, int tempUnit) {
  return ToInt32(RoundHalfEven(FromDisplayTemp(double(shown), tempUnit)));
}

std::optional<double> CharCellNumber(const QString& text, const QLocale& locale) {
  return ParseNumber(text, locale);
}

std::optional<int64_t> CharCellWholeNumber(const QString& text) {
  bool ok = false;
  const qlonglong v = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return v;
}

QString FormatCharInput(double value, TCharSignal signal, const QLocale& locale) {
  // Never grouped: "1.300,0" would not read back as the 1300 it shows.
  return FormatNumber(value, signal == TCharSignal::MilliVolt ? 3 : 1, locale);
}

// --- The grid ----------------------------------------------------------------------

QString CharSensorText(const TDeviceRecord& r) { return FixedTextToString(r.SensorText).trimmed(); }

TCharGrid CharGridFromRecord(const TDeviceRecord& r, TCharSignal signal, int tempUnit,
                             const QLocale& locale) {
  TCharGrid grid;
  for (int k = 0; k < kCharRows; ++k) {
    const TCharPoint& p = r.CharTable[size_t(k)];
    // Written so that a NaN from a file counts as unused as well.
    if (!(double(p.Value) <= kUnusedCharLimit)) continue;
    grid[size_t(k)].Input = FormatCharInput(p.Value, signal, locale);
    grid[size_t(k)].Temperature = QString::number(ShownCharTemperature(p.Temp, tempUnit));
  }
  return grid;
}

void CheckCharTemperatureCell(TCharRow& row, int tempUnit) {
  const std::optional<int64_t> shown = CharCellWholeNumber(row.Temperature);
  // What is no whole number, or lies below anything a sensor reaches, stays
  // as typed: the window marks it, and OK refuses it rather than taking it
  // as 0.
  if (!shown || StoredCharTemperature(*shown, tempUnit) < kMinCellCelsius) return;
  row.Temperature =
      QString::number(ShownCharTemperature(StoredCharTemperature(*shown, tempUnit), tempUnit));
}

void CheckCharInputCell(TCharRow& row, TCharSignal signal, const QLocale& locale) {
  // An emptied input cell deletes the row; text that is no number stays as
  // typed, to be marked and corrected.
  if (IsEmpty(row.Input)) {
    row = TCharRow{};
    return;
  }
  const std::optional<double> v = CharCellNumber(row.Input, locale);
  if (!v) return;
  if (*v > kUnusedCharLimit) {
    row = TCharRow{};
    return;
  }
  row.Input = FormatCharInput(*v, signal, locale);
}

bool IsCharInputCellUsable(const QString& text, const QLocale& locale) {
  const std::optional<double> v = CharCellNumber(text, locale);
  // Below the negative unused mark a value would be stored as an unused row
  // (StoreCharacteristic), so the point would vanish on OK.
  return v && *v <= kMaxInput && *v >= -kUnusedCharLimit;
}

bool IsCharTemperatureCellUsable(const QString& text) {
  const std::optional<int64_t> t = CharCellWholeNumber(text);
  return t && *t >= kMinShownTemperature;
}

TCharRowProblem CharRowProblem(const TCharRow& row, const QLocale& locale) {
  if (IsEmpty(row.Input) && IsEmpty(row.Temperature)) return TCharRowProblem::None;
  if (!IsCharInputCellUsable(row.Input, locale)) return TCharRowProblem::Input;
  if (!IsCharTemperatureCellUsable(row.Temperature)) return TCharRowProblem::Temperature;
  return TCharRowProblem::None;
}

int FirstCharRowProblem(const TCharGrid& grid, const QLocale& locale) {
  for (int k = 0; k < kCharRows; ++k)
    if (CharRowProblem(grid[size_t(k)], locale) != TCharRowProblem::None) return k;
  return -1;
}

QVector<QPointF> CharChartPoints(const TCharGrid& grid, const QLocale& locale) {
  QVector<QPointF> points;
  for (const TCharRow& row : grid) {
    // A row with text that is no number has no place on the chart (not at 0).
    const std::optional<double> input = CharCellNumber(row.Input, locale);
    const std::optional<int64_t> temp = CharCellWholeNumber(row.Temperature);
    if (!input || !temp) continue;
    points.append(QPointF(*input, double(*temp)));
  }
  return points;
}

int CompactCharGrid(TCharGrid& grid, const QLocale& locale) {
  auto usable = [&](const TCharRow& row) {
    return IsCharInputCellUsable(row.Input, locale) && IsCharTemperatureCellUsable(row.Temperature);
  };
  TCharGrid compacted;
  int count = 0;
  for (const TCharRow& row : grid)
    if (usable(row)) compacted[size_t(count++)] = row;
  grid = compacted;
  return count;
}

bool IsValidCharacteristic(const TCharGrid& grid, int count, const QLocale& locale) {
  if (count < 2) return false;
  auto input = [&](int i) { return CharCellNumber(grid[size_t(i)].Input, locale).value_or(0.0); };
  auto temp = [&](int i) { return CharCellWholeNumber(grid[size_t(i)].Temperature).value_or(0); };
  const bool rising = temp(1) >= temp(0);
  for (int i = 1; i < count; ++i) {
    if (!(input(i) > input(i - 1))) return false;
    if (rising ? !(temp(i) > temp(i - 1)) : !(temp(i) < temp(i - 1))) return false;
  }
  return true;
}

uint8_t CharRangeOf(const TCharGrid& grid, int count, TCharSignal signal, const QLocale& locale) {
  if (count < 1) return kFineCharRange;
  const double first = CharCellNumber(grid[0].Input, locale).value_or(0.0);
  const double last = CharCellNumber(grid[size_t(count - 1)].Input, locale).value_or(0.0);
  const bool fine = signal == TCharSignal::MilliVolt
                        ? !(first < -kFineMilliVolt || last > kFineMilliVolt)
                        : !(last > kFineOhmMax);
  return fine ? kFineCharRange : 0;
}

void StoreCharacteristic(TDeviceRecord& r, const QString& sensorText, TCharSignal signal,
                         const TCharGrid& grid, int count, int tempUnit, const QLocale& locale) {
  // The device keeps 16 characters padded with blanks, one byte each.
  SetFixedText(r.SensorText, sensorText.left(16));
  for (char& c : r.SensorText)
    if (c == '\0') c = ' ';
  r.CharInput = uint8_t(signal);
  r.CharRange = CharRangeOf(grid, count, signal, locale);
  for (int k = 0; k < kCharRows; ++k) {
    const TCharRow& row = grid[size_t(k)];
    TCharPoint& p = r.CharTable[size_t(k)];
    // Unused rows keep the stored form of 0 degrees (-18 °C in °F mode), as
    // the device has always been sent.
    p.Temp = StoredCharTemperature(CharCellWholeNumber(row.Temperature).value_or(0), tempUnit);
    // Beyond the unused mark a value is no point (and may not fit a float).
    const std::optional<double> v = CharCellNumber(row.Input, locale);
    p.Value = v && std::fabs(*v) <= kUnusedCharLimit ? float(*v) : kUnusedCharValue;
  }
}

bool SameCharacteristic(const TDeviceRecord& a, const TDeviceRecord& b) {
  if (a.SensorText != b.SensorText || a.CharInput != b.CharInput || a.CharRange != b.CharRange)
    return false;
  for (int k = 0; k < kCharRows; ++k) {
    const TCharPoint& p = a.CharTable[size_t(k)];
    const TCharPoint& q = b.CharTable[size_t(k)];
    if (p.Temp != q.Temp || !(p.Value == q.Value || (std::isnan(p.Value) && std::isnan(q.Value))))
      return false;
  }
  return true;
}

// --- CSV exchange ---------------------------------------------------------------------

QString CharCsvText(const TCharGrid& grid, TCharSignal signal, int tempUnit,
                    const QLocale& locale) {
  const QString inputUnit =
      signal == TCharSignal::MilliVolt ? QStringLiteral("mV") : QStringLiteral("Ohm");
  const QString tempText = tempUnit == 1 ? QStringLiteral("\u00B0F") : QStringLiteral("\u00B0C");
  QString out = QStringLiteral("input [%1],temperature [%2]\n").arg(inputUnit, tempText);
  for (const TCharRow& row : grid) {
    const std::optional<double> input = CharCellNumber(row.Input, locale);
    const std::optional<int64_t> temp = CharCellWholeNumber(row.Temperature);
    if (!input || !temp) continue;
    out += FormatCharInput(*input, signal, QLocale::c()) + ',' + QString::number(*temp) + '\n';
  }
  return out;
}

TCharCsvImport ParseCharCsv(const QString& text) {
  TCharCsvImport result;
  QString body = text;
  if (body.startsWith(QChar(0xFEFF))) body.remove(0, 1);
  const QStringList lines = body.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  bool firstContentLine = true;
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty()) continue;
    const bool semicolons = line.contains(';');
    QStringList fields = line.split(semicolons ? QChar(';') : QChar(','));
    while (!fields.isEmpty() && fields.last().trimmed().isEmpty()) fields.removeLast();
    std::optional<double> input, temp;
    if (fields.size() == 2) {
      input = CsvNumber(fields[0], semicolons);
      temp = CsvNumber(fields[1], semicolons);
    }
    const bool header = firstContentLine && !(input && temp);
    firstContentLine = false;
    if (header) {
      // The header may name the units the values are in.
      if (line.contains(QLatin1String("mV"), Qt::CaseInsensitive))
        result.Signal = TCharSignal::MilliVolt;
      else if (line.contains(QLatin1String("Ohm"), Qt::CaseInsensitive))
        result.Signal = TCharSignal::Ohm;
      if (line.contains(QStringLiteral("\u00B0F")) || line.contains(QLatin1String("degF")))
        result.TempUnit = 1;
      else if (line.contains(QStringLiteral("\u00B0C")) || line.contains(QLatin1String("degC")))
        result.TempUnit = 0;
      continue;
    }
    if (!input || !temp) {
      result.Error = TCharCsvError::NotANumber;
      result.Line = i + 1;
      result.Points.clear();
      return result;
    }
    if (result.Points.size() == kCharRows) {
      result.Error = TCharCsvError::TooManyRows;
      result.Points.clear();
      return result;
    }
    result.Points.append(QPointF(*input, *temp));
  }
  if (result.Points.isEmpty()) result.Error = TCharCsvError::NoRows;
  return result;
}

TCharGrid CharGridFromCsv(const TCharCsvImport& import, TCharSignal signal, int tempUnit,
                          const QLocale& locale) {
  TCharGrid grid;
  const int fileUnit = import.TempUnit.value_or(tempUnit);
  for (int k = 0; k < std::min(int(import.Points.size()), kCharRows); ++k) {
    const QPointF& p = import.Points[k];
    const double celsius = FromDisplayTemp(p.y(), fileUnit);
    const double shown = RoundHalfEven(ToDisplayTemp(celsius, tempUnit));
    TCharRow& row = grid[size_t(k)];
    row.Input = FormatCharInput(p.x(), signal, locale);
    row.Temperature = QString::number(qint64(std::clamp(shown, -1.0e15, 1.0e15)));
    CheckCharInputCell(row, signal, locale);
    CheckCharTemperatureCell(row, tempUnit);
  }
  return grid;
}
