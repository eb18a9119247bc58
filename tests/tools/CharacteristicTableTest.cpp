// The editable characteristic without a window: the default Pt 100 table as
// the grid shows it, the cell checks, compaction and the monotonic check of
// OK, the fine-range flag at its limits, what is stored for unused rows, the
// CSV exchange, and the texts in every catalog.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <utility>
#include <vector>

#include "CharacteristicStrings.h"
#include "CharacteristicTable.h"
#include "PoCatalog.h"
#include "RecordHelpers.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QLocale kC = QLocale::c();

// A grid whose first rows are (input, temperature) texts.
TCharGrid GridOf(const std::vector<std::pair<const char*, const char*>>& rows) {
  TCharGrid grid;
  int i = 0;
  for (const auto& [input, temp] : rows) grid[size_t(i++)] = {input, temp};
  return grid;
}

TDeviceRecord DefaultRecord() {
  TDeviceRecord r;
  SetKr713x0Defaults(r, 0);
  return r;
}

TEST(CharacteristicGrid, DefaultPt100TableInCelsiusAndFahrenheit) {
  const TDeviceRecord r = DefaultRecord();
  EXPECT_EQ(CharSensorText(r), "Pt100");
  const TCharGrid c = CharGridFromRecord(r, TCharSignal::Ohm, 0, kC);
  EXPECT_EQ(c[0], (TCharRow{"18.5", "-200"}));
  EXPECT_EQ(c[5], (TCharRow{"115.9", "41"}));
  EXPECT_EQ(c[20], (TCharRow{"390.5", "850"}));
  for (const TCharRow& row : c) EXPECT_FALSE(row.Input.isEmpty());

  const TCharGrid f = CharGridFromRecord(r, TCharSignal::Ohm, 1, kC);
  EXPECT_EQ(f[0], (TCharRow{"18.5", "-328"}));
  EXPECT_EQ(f[1].Temperature, "-261");  // -163 °C = -261.4 °F
  EXPECT_EQ(f[20], (TCharRow{"390.5", "1562"}));

  // The same values with three decimals for mV, and a German decimal comma.
  EXPECT_EQ(CharGridFromRecord(r, TCharSignal::MilliVolt, 0, kC)[0].Input, "18.500");
  EXPECT_EQ(CharGridFromRecord(r, TCharSignal::Ohm, 0, QLocale(QLocale::German))[0].Input, "18,5");
}

TEST(CharacteristicGrid, UnusedPointsShowAsEmptyRows) {
  TDeviceRecord r = DefaultRecord();
  r.CharTable[3].Value = kUnusedCharValue;
  r.CharTable[4].Value = std::nanf("");  // a damaged file
  r.CharTable[5].Value = 1.0e36f;        // still a point
  const TCharGrid g = CharGridFromRecord(r, TCharSignal::Ohm, 0, kC);
  EXPECT_EQ(g[3], TCharRow{});
  EXPECT_EQ(g[4], TCharRow{});
  EXPECT_FALSE(g[5].Input.isEmpty());
}

TEST(CharacteristicGrid, FahrenheitRoundsToWholeDegrees) {
  EXPECT_EQ(StoredCharTemperature(33, 1), 1);   // 0.56 °C
  EXPECT_EQ(StoredCharTemperature(0, 1), -18);  // -17.78 °C
  EXPECT_EQ(ShownCharTemperature(-18, 1), 0);   // -0.4 °F
  EXPECT_EQ(ShownCharTemperature(-200, 1), -328);
  EXPECT_EQ(ShownCharTemperature(-15, 1), 5);
  EXPECT_EQ(StoredCharTemperature(-1000, 0), -1000);  // °C: as typed
}

struct TCellCase {
  const char* name;
  TCharSignal signal;
  int tempUnit;
  int column;  // 0 input, 1 temperature
  TCharRow before;
  TCharRow after;
};

class CharacteristicCellCheck : public ::testing::TestWithParam<TCellCase> {};

TEST_P(CharacteristicCellCheck, CorrectsTheRow) {
  const TCellCase& c = GetParam();
  TCharRow row = c.before;
  if (c.column == 0)
    CheckCharInputCell(row, c.signal, kC);
  else
    CheckCharTemperatureCell(row, c.tempUnit);
  EXPECT_EQ(row, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacteristicCellCheck,
    ::testing::Values(
        TCellCase{"OhmOneDecimal", TCharSignal::Ohm, 0, 0, {"100", "0"}, {"100.0", "0"}},
        TCellCase{"MilliVoltThreeDecimals",
                  TCharSignal::MilliVolt,
                  0,
                  0,
                  {"-1.23456", "5"},
                  {"-1.235", "5"}},
        // Text is never taken as 0: it stays for the window to mark.
        TCellCase{"TextInputStaysAsTyped", TCharSignal::Ohm, 0, 0, {"abc", "20"}, {"abc", "20"}},
        TCellCase{"EmptiedInputEmptiesRow", TCharSignal::Ohm, 0, 0, {"", "20"}, {"", ""}},
        TCellCase{"UnusedMarkEmptiesRow", TCharSignal::Ohm, 0, 0, {"1e37", "20"}, {"", ""}},
        TCellCase{"TemperatureKept", TCharSignal::Ohm, 0, 1, {"10.0", "-200"}, {"10.0", "-200"}},
        TCellCase{"FahrenheitRoundTrip", TCharSignal::Ohm, 1, 1, {"10.0", "33"}, {"10.0", "34"}},
        TCellCase{"DecimalTemperatureStaysAsTyped",
                  TCharSignal::Ohm,
                  0,
                  1,
                  {"10.0", "2.5"},
                  {"10.0", "2.5"}},
        TCellCase{"TextTemperatureStaysAsTyped", TCharSignal::Ohm, 0, 1, {"", "x"}, {"", "x"}},
        TCellCase{
            "EmptiedTemperatureStaysEmpty", TCharSignal::Ohm, 0, 1, {"10.0", ""}, {"10.0", ""}},
        TCellCase{"BelowMinus7000StaysAsTyped",
                  TCharSignal::Ohm,
                  0,
                  1,
                  {"10.0", "-7001"},
                  {"10.0", "-7001"}},
        TCellCase{"Minus7000Kept", TCharSignal::Ohm, 0, 1, {"10.0", "-7000"}, {"10.0", "-7000"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacteristicGrid, GermanInputTakesEitherDecimalSeparator) {
  const QLocale de(QLocale::German);
  for (const char* typed : {"1,5", "1.5", " 1,50 "}) {
    TCharRow row{typed, "0"};
    CheckCharInputCell(row, TCharSignal::Ohm, de);
    EXPECT_EQ(row.Input, "1,5") << typed;
  }
  // A grouping dot is no thousands separator here: 1.500 is one and a half.
  TCharRow row{"1.500", "0"};
  CheckCharInputCell(row, TCharSignal::MilliVolt, de);
  EXPECT_EQ(row.Input, "1,500");
}

TEST(CharacteristicOk, RowsWithTextWhereANumberBelongsAreNamed) {
  const struct {
    std::vector<std::pair<const char*, const char*>> rows;
    int first;
    TCharRowProblem problem;
  } cases[] = {
      {{{"10.0", "0"}, {"", ""}, {"30.0", "20"}}, -1, TCharRowProblem::None},
      {{{"10.0", "0"}, {"abc", "10"}}, 1, TCharRowProblem::Input},
      {{{"10.0", "0"}, {"20.0", "warm"}}, 1, TCharRowProblem::Temperature},
      {{{"10.0", "0"}, {"20.0", "12.5"}}, 1, TCharRowProblem::Temperature},
      {{{"10.0", ""}}, 0, TCharRowProblem::Temperature},  // a temperature is missing
      {{{"", "5"}}, 0, TCharRowProblem::Input},
      {{{"8000.1", "30"}}, 0, TCharRowProblem::Input},
      // Beyond the unused mark a value would be stored as no point at all:
      // OK must name the row instead of dropping it silently.
      {{{"-2e36", "30"}}, 0, TCharRowProblem::Input},
      {{{"-8000.0", "30"}}, -1, TCharRowProblem::None},
      {{{"10.0", "-501"}}, 0, TCharRowProblem::Temperature},
  };
  for (const auto& c : cases) {
    TCharGrid g;
    for (size_t i = 0; i < c.rows.size(); ++i) g[i] = {c.rows[i].first, c.rows[i].second};
    EXPECT_EQ(FirstCharRowProblem(g, kC), c.first);
    if (c.first >= 0) EXPECT_EQ(CharRowProblem(g[size_t(c.first)], kC), c.problem);
  }
  // Only rows with two numbers reach the chart: nothing is plotted at 0.
  TCharGrid g;
  g[0] = {"10.0", "0"};
  g[1] = {"abc", "10"};
  g[2] = {"30.0", "x"};
  EXPECT_EQ(CharChartPoints(g, kC), (QVector<QPointF>{{10.0, 0.0}}));
}

TEST(CharacteristicOk, CompactsRowsWithGaps) {
  // Rows 1 and 2 valid, 3 and 4 empty, 5 valid; an input above 8000 and a
  // temperature below -500 are dropped as well.
  TCharGrid g = GridOf({{"10.0", "0"},
                        {"20.0", "10"},
                        {"", ""},
                        {"", ""},
                        {"30.0", "20"},
                        {"8000.1", "30"},
                        {"40.0", "-501"},
                        {"8000.0", "-500"}});
  const int count = CompactCharGrid(g, kC);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(g[0], (TCharRow{"10.0", "0"}));
  EXPECT_EQ(g[1], (TCharRow{"20.0", "10"}));
  EXPECT_EQ(g[2], (TCharRow{"30.0", "20"}));
  EXPECT_EQ(g[3], (TCharRow{"8000.0", "-500"}));
  for (int i = 4; i < kCharRows; ++i) EXPECT_EQ(g[size_t(i)], TCharRow{});
}

struct TMonotonicCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> rows;
  bool valid;
};

TEST(CharacteristicOk, MonotonicCheck) {
  const TMonotonicCase cases[] = {
      {"FallingTemperaturesRisingInputs", {{"10", "100"}, {"20", "50"}, {"30", "0"}}, true},
      {"RisingBoth", {{"10", "0"}, {"20", "50"}, {"30", "100"}}, true},
      {"TwoPoints", {{"10", "0"}, {"20", "50"}}, true},
      {"TemperatureRepeats", {{"10", "100"}, {"20", "50"}, {"30", "50"}}, false},
      {"InputRepeats", {{"10", "100"}, {"10", "50"}, {"30", "0"}}, false},
      {"FirstTwoTemperaturesEqual", {{"10", "5"}, {"20", "5"}, {"30", "10"}}, false},
      {"TemperatureTurns", {{"10", "0"}, {"20", "50"}, {"30", "40"}}, false},
      {"InputFalls", {{"30", "0"}, {"20", "50"}, {"40", "60"}}, false},
      {"SingleRow", {{"10", "0"}}, false},
      {"NoRow", {}, false},
  };
  for (const TMonotonicCase& c : cases) {
    TCharGrid g = GridOf(c.rows);
    const int count = CompactCharGrid(g, kC);
    EXPECT_EQ(IsValidCharacteristic(g, count, kC), c.valid) << c.name;
  }
}

TEST(CharacteristicOk, FineRangeAtItsLimits) {
  const struct {
    TCharSignal signal;
    const char* first;
    const char* last;
    uint8_t range;
  } cases[] = {
      {TCharSignal::MilliVolt, "-150", "50", 0},   {TCharSignal::MilliVolt, "-50", "80", 3},
      {TCharSignal::MilliVolt, "-100", "100", 3},  {TCharSignal::MilliVolt, "-100.001", "0", 0},
      {TCharSignal::MilliVolt, "0", "100.001", 0}, {TCharSignal::Ohm, "10.0", "650.0", 3},
      {TCharSignal::Ohm, "10.0", "650.1", 0},      {TCharSignal::Ohm, "-5.0", "20.0", 3},
  };
  for (const auto& c : cases) {
    TCharGrid g = GridOf({{c.first, "0"}, {c.last, "10"}});
    TDeviceRecord r = DefaultRecord();
    StoreCharacteristic(r, "x", c.signal, g, CompactCharGrid(g, kC), 0, kC);
    EXPECT_EQ(r.CharRange, c.range) << c.first << " ... " << c.last;
    EXPECT_EQ(r.CharInput, uint8_t(c.signal));
  }
}

TEST(CharacteristicOk, StoresPointsAndMarksTheRestUnused) {
  TDeviceRecord r = DefaultRecord();
  TCharGrid g = GridOf({{"10.0", "32"}, {"20.0", "212"}});
  const int count = CompactCharGrid(g, kC);
  StoreCharacteristic(r, "Custom sensor text is long", TCharSignal::Ohm, g, count, 1, kC);
  EXPECT_EQ(std::string(r.SensorText.data(), 16), "Custom sensor te");
  EXPECT_EQ(r.CharTable[0].Temp, 0);
  EXPECT_FLOAT_EQ(r.CharTable[0].Value, 10.0f);
  EXPECT_EQ(r.CharTable[1].Temp, 100);
  for (int k = 2; k < kCharRows; ++k) {
    // Empty rows in °F store the °C value of 0 °F.
    EXPECT_EQ(r.CharTable[size_t(k)].Temp, -18) << k;
    EXPECT_EQ(r.CharTable[size_t(k)].Value, kUnusedCharValue) << k;
  }
  // In °C they store 0; a short text is padded with blanks.
  StoreCharacteristic(r, "Ni", TCharSignal::Ohm, g, count, 0, kC);
  EXPECT_EQ(std::string(r.SensorText.data(), 16), "Ni              ");
  EXPECT_EQ(r.CharTable[20].Temp, 0);
}

TEST(CharacteristicOk, SameCharacteristicSeesEveryField) {
  const TDeviceRecord a = DefaultRecord();
  TDeviceRecord b = a;
  EXPECT_TRUE(SameCharacteristic(a, b));
  b.CharTable[20].Value = 390.6f;
  EXPECT_FALSE(SameCharacteristic(a, b));
  b = a;
  b.CharInput = 1;
  EXPECT_FALSE(SameCharacteristic(a, b));
  b = a;
  b.SensorText[0] = 'X';
  EXPECT_FALSE(SameCharacteristic(a, b));
  b = a;
  b.Pc.SensorCode = 30;  // not part of the characteristic
  EXPECT_TRUE(SameCharacteristic(a, b));
}

// --- CSV ---------------------------------------------------------------------------

TEST(CharacteristicCsv, RoundTripKeepsThePoints) {
  const TDeviceRecord r = DefaultRecord();
  for (int unit : {0, 1})
    for (TCharSignal signal : {TCharSignal::Ohm, TCharSignal::MilliVolt}) {
      const TCharGrid g = CharGridFromRecord(r, signal, unit, kC);
      const QString text = CharCsvText(g, signal, unit, kC);
      const TCharCsvImport imported = ParseCharCsv(text);
      ASSERT_EQ(imported.Error, TCharCsvError::None) << text.toStdString();
      EXPECT_EQ(imported.Points.size(), kCharRows);
      EXPECT_EQ(imported.Signal, signal);
      EXPECT_EQ(imported.TempUnit, unit);
      EXPECT_EQ(CharGridFromCsv(imported, signal, unit, kC), g) << unit;
    }
  const QString text = CharCsvText(CharGridFromRecord(r, TCharSignal::Ohm, 0, kC), TCharSignal::Ohm,
                                   0, QLocale(QLocale::German));
  EXPECT_TRUE(text.startsWith(QString::fromUtf8("input [Ohm],temperature [\u00B0C]\n18.5,-200\n")))
      << text.toStdString();
}

TEST(CharacteristicCsv, FileInFahrenheitShownInCelsius) {
  const TCharCsvImport imported =
      ParseCharCsv(QString::fromUtf8("input [Ohm],temperature [°F]\n"
                                     "18.5,-328\n390.5,1562\n"));
  ASSERT_EQ(imported.Error, TCharCsvError::None);
  const TCharGrid g = CharGridFromCsv(imported, TCharSignal::Ohm, 0, kC);
  EXPECT_EQ(g[0], (TCharRow{"18.5", "-200"}));
  EXPECT_EQ(g[1], (TCharRow{"390.5", "850"}));
  EXPECT_EQ(g[2], TCharRow{});
}

struct TCsvCase {
  const char* name;
  const char* text;
  TCharCsvError error;
  int line;       // of a NotANumber error
  int points;     // on success
  double firstX;  // on success
  double firstY;
};

class CharacteristicCsvFile : public ::testing::TestWithParam<TCsvCase> {};

TEST_P(CharacteristicCsvFile, IsReadOrRefused) {
  const TCsvCase& c = GetParam();
  const TCharCsvImport imported = ParseCharCsv(QString::fromUtf8(c.text));
  EXPECT_EQ(imported.Error, c.error);
  if (c.error == TCharCsvError::None) {
    ASSERT_EQ(imported.Points.size(), c.points);
    EXPECT_DOUBLE_EQ(imported.Points[0].x(), c.firstX);
    EXPECT_DOUBLE_EQ(imported.Points[0].y(), c.firstY);
  } else {
    EXPECT_TRUE(imported.Points.isEmpty());
    if (c.error == TCharCsvError::NotANumber) {
      EXPECT_EQ(imported.Line, c.line);
    }
  }
}

// 22 lines of points, and 21.
const std::string k22Rows = [] {
  std::string s;
  for (int i = 0; i < 22; ++i) s += std::to_string(10 + i) + "," + std::to_string(i) + "\n";
  return s;
}();
const std::string k21RowsWithHeader = [] {
  std::string s = "Eingang;Temperatur\r\n";
  for (int i = 0; i < 21; ++i) s += std::to_string(10 + i) + ",5;" + std::to_string(i) + "\r\n";
  return s;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacteristicCsvFile,
    ::testing::Values(
        TCsvCase{"SemicolonDecimalComma", "1,5;20\n2,5;30\n", TCharCsvError::None, 0, 2, 1.5, 20},
        TCsvCase{"CommaDecimalPoint", "1.5,20\n2.5,30\n", TCharCsvError::None, 0, 2, 1.5, 20},
        TCsvCase{"SemicolonDecimalPoint", "1.5;20\n", TCharCsvError::None, 0, 1, 1.5, 20},
        TCsvCase{"HeaderBlankLinesTrailingSeparator",
                 "\xEF\xBB\xBFinput;temp\n\n\"1,5\";\"20\";\n  \n", TCharCsvError::None, 0, 1, 1.5,
                 20},
        TCsvCase{"TwentyOneRowsAndHeader", k21RowsWithHeader.c_str(), TCharCsvError::None, 0, 21,
                 10.5, 0},
        TCsvCase{"TwentyTwoRows", k22Rows.c_str(), TCharCsvError::TooManyRows, 0, 0, 0, 0},
        TCsvCase{"TextInTemperature", "1.5,20\n2.5,hot\n", TCharCsvError::NotANumber, 2, 0, 0, 0},
        TCsvCase{"TextAfterPoints", "header\n1.5,20\nnote\n", TCharCsvError::NotANumber, 3, 0, 0,
                 0},
        TCsvCase{"ThreeFields", "1,5,20\n", TCharCsvError::NoRows, 0, 0, 0, 0},
        TCsvCase{"ThreeFieldsAfterHeader", "a,b\n1,5,20\n", TCharCsvError::NotANumber, 2, 0, 0, 0},
        TCsvCase{"OneField", "x\n20\n", TCharCsvError::NotANumber, 2, 0, 0, 0},
        TCsvCase{"HeaderOnly",
                 "input [Ohm],temperature [\xC2\xB0"
                 "C]\n",
                 TCharCsvError::NoRows, 0, 0, 0, 0},
        TCsvCase{"Empty", "", TCharCsvError::NoRows, 0, 0, 0, 0},
        TCsvCase{"OnlyLineWithoutNumbers", "1.5,nan\n", TCharCsvError::NoRows, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Texts ---------------------------------------------------------------------------

TEST(CharacteristicStrings, EveryTextIsTranslatedInEveryLanguage) {
  ResourceUnit& unit = CharacteristicStrings();
  for (const char* lang : {"de", "en", "fr"}) {
    const auto catalog = PoCatalog::LoadEmbedded(lang);
    ASSERT_TRUE(catalog) << lang;
    for (const auto& item : unit.Items())
      EXPECT_TRUE(catalog->Lookup(unit.UnitName() + "." + item.name, QString()))
          << lang << " kennlinie." << item.name.toStdString();
  }
  // Sources stay plain ASCII apart from the degree sign.
  for (const auto& item : unit.Items())
    for (QChar c : item.source) EXPECT_TRUE(c.unicode() < 128 || c == QChar(0xB0));
}

// Every key the editor window names exists in the unit, so no "?key?" can
// reach the screen.
TEST(CharacteristicStrings, EveryKeyTheWindowNamesIsInTheUnit) {
  QFile f(QStringLiteral(VESTRIN_SOURCE_DIR "/tools/ui/CharacteristicEditorForm.cpp"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  static const QRegularExpression key(QStringLiteral("\"(rs[a-z0-9]+)\""));
  int named = 0;
  for (const auto& m : key.globalMatch(QString::fromUtf8(f.readAll()))) {
    ++named;
    EXPECT_TRUE(CharacteristicStrings().Has(m.captured(1).toLatin1().constData()))
        << m.captured(1).toStdString();
  }
  EXPECT_GE(named, 10);
}

TEST(CharacteristicStrings, GermanAndEnglishTexts) {
  ResourceUnit& s = CharacteristicStrings();
  ASSERT_TRUE(s.Translate("en_EN"));
  EXPECT_EQ(s["rseingebbareke"], "Editable characteristic");
  EXPECT_EQ(s["rseingangswert"], "Input value [Ohms]");
  EXPECT_EQ(s["rstemperaturc"], "Temperature");
  EXPECT_EQ(s["rserrorkennlin"],
            "Input error in characteristic!\n\n1) The input value must be consistently "
            "increasing.\n2) The temperature value must be either continuously increasing or "
            "continuously decreasing.\n\nPlease correct your characteristic values.");
  ASSERT_TRUE(s.Translate("de_DE"));
  EXPECT_EQ(s["rstemperaturc"], "Temperatur");
  EXPECT_TRUE(s["rserrorkennlin"].startsWith("Fehler in der eingegebenen Kennlinie!\n\n"));
  EXPECT_EQ(s["rscsvzuvielezeilen"].arg("a.csv"),
            QString::fromUtf8("Die Datei a.csv enthält mehr als 21 Punkte.\n"
                              "Die Tabelle bleibt unverändert."));
  ASSERT_TRUE(s.Translate("fr_FR"));
  EXPECT_EQ(s["rseingebbareke"], QString::fromUtf8("Caractéristique modifiable"));
}

}  // namespace
