// vestrin-cli's logic without the program: the argument parser, the language
// of messages, the dataset checks per model, JSON values, the diff and the
// unit's texts in every catalog.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliStrings.h"
#include "CliTestData.h"
#include "PoCatalog.h"

namespace {

struct TArgsCase {
  QStringList Arguments;
  TCliCommand Command;
  TCliUsageError Error;
  QString Detail;  // ErrorDetail
  QStringList Files;
};

TEST(CliArgs, TableOfCommandLines) {
  using C = TCliCommand;
  using E = TCliUsageError;
  const TArgsCase cases[] = {
      {{}, C::None, E::NoCommand, {}, {}},
      {{"show", "a.dat"}, C::Show, E::None, {}, {"a.dat"}},
      {{"diff", "a.dat", "b.dat"}, C::Diff, E::None, {}, {"a.dat", "b.dat"}},
      {{"models"}, C::Models, E::None, {}, {}},
      {{"show", "--", "-odd.dat"}, C::Show, E::None, {}, {"-odd.dat"}},
      {{"show", "-"}, C::Show, E::None, {}, {"-"}},
      {{"frobnicate", "a.dat"}, C::None, E::UnknownCommand, "frobnicate", {}},
      {{"--help", "frobnicate"}, C::None, E::UnknownCommand, "frobnicate", {}},
      {{"show"}, C::Show, E::MissingFile, {}, {}},
      {{"diff", "a.dat"}, C::Diff, E::MissingFile, {}, {"a.dat"}},
      {{"show", "a.dat", "b.dat"}, C::Show, E::None, {}, {"a.dat", "b.dat"}},
      {{"diff", "a.dat", "b.dat", "c.dat"}, C::Diff, E::TooManyArguments, "c.dat", {"a.dat", "b.dat"}},
      {{"models", "a.dat"}, C::Models, E::TooManyArguments, "a.dat", {}},
      {{"show", "a.dat", "--lang"}, C::Show, E::MissingValue, "--lang", {}},
      {{"models", "--fields"}, C::Models, E::MissingValue, "--fields", {}},
      {{"show", "a.dat", "--lang", "es"}, C::Show, E::UnknownLanguage, "es", {}},
      {{"show", "a.dat", "--lang=english"}, C::Show, E::UnknownLanguage, "english", {}},
      {{"show", "a.dat", "--json=yes"}, C::Show, E::UnexpectedValue, "--json", {}},
      {{"show", "a.dat", "--bogus"}, C::Show, E::UnknownOption, "--bogus", {}},
      // Options belong to their subcommand.
      {{"--json", "show", "a.dat"}, C::Show, E::UnknownOption, "--json", {}},
      {{"models", "--json"}, C::Models, E::UnknownOption, "--json", {}},
      {{"show", "--fields", "KR71300", "a.dat"}, C::Show, E::UnknownOption, "--fields", {}},
      // The first error is the one reported.
      {{"show", "--bogus", "--lang", "xx", "a.dat"}, C::Show, E::UnknownOption, "--bogus", {}},
      // The device commands: diff takes one file with --device, --port only then.
      {{"read", "--port", "ttyUSB0"}, C::Read, E::MissingOutput, {}, {}},
      {{"read", "-o", "x.dat", "a.dat"}, C::Read, E::TooManyArguments, "a.dat", {}},
      {{"diff", "a.dat", "--device", "--port", "p"}, C::Diff, E::None, {}, {"a.dat"}},
      {{"diff", "a.dat", "b.dat", "--device"}, C::Diff, E::TooManyArguments, "b.dat", {"a.dat"}},
      {{"diff", "a.dat", "b.dat", "--port", "p"}, C::Diff, E::UnknownOption, "--port", {}},
      {{"write"}, C::Write, E::MissingFile, {}, {}},
      {{"write", "a.dat", "--no-verify", "--quiet"}, C::Write, E::None, {}, {"a.dat"}},
      {{"detect", "--scan", "--port", "p"}, C::Detect, E::ScanWithPort, {}, {}},
      {{"show", "a.dat", "--port", "p"}, C::Show, E::UnknownOption, "--port", {}},
      {{"ports", "--quiet"}, C::Ports, E::UnknownOption, "--quiet", {}},
  };
  for (const TArgsCase& c : cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    const TCliArgs args = ParseCliArgs(c.Arguments);
    EXPECT_EQ(args.Command, c.Command);
    EXPECT_EQ(args.Error, c.Error);
    EXPECT_EQ(args.ErrorDetail, c.Detail);
    if (c.Error == E::None || c.Error == E::MissingFile || c.Error == E::TooManyArguments) {
      EXPECT_EQ(args.Files, c.Files);
    }
    EXPECT_FALSE(args.Help);
  }
}

TEST(CliArgs, OptionsAndTheirValues) {
  TCliArgs a = ParseCliArgs({"show", "--json", "a.dat", "--compact", "--lang", "fr"});
  EXPECT_TRUE(a.Json && a.Compact);
  EXPECT_EQ(a.Language, "fr_FR");
  EXPECT_EQ(a.Files, QStringList{"a.dat"});

  a = ParseCliArgs({"diff", "--lang=DE", "a.dat", "b.dat"});
  EXPECT_EQ(a.Error, TCliUsageError::None);
  EXPECT_EQ(a.Language, "de_DE");
  EXPECT_FALSE(a.Json);

  a = ParseCliArgs({"models", "--fields", "71300"});
  EXPECT_EQ(a.FieldsModel, "71300");
  a = ParseCliArgs({"models", "--fields=kr71900"});
  EXPECT_EQ(a.FieldsModel, "kr71900");
}

TEST(CliArgs, HelpAndVersionAnswerWhateverElseIsWrong) {
  for (const QStringList& argv : {QStringList{"--help"},
                                  {"-h"},
                                  {"show", "--help"},
                                  {"show", "--bogus", "-h"},
                                  {"diff", "--help", "only-one.dat"},
                                  {"models", "--fields", "--help"}}) {
    SCOPED_TRACE(argv.join(' ').toStdString());
    const TCliArgs a = ParseCliArgs(argv);
    EXPECT_TRUE(a.Help);
    EXPECT_EQ(a.Error, TCliUsageError::None);
  }
  EXPECT_EQ(ParseCliArgs({"show", "--help"}).Command, TCliCommand::Show);
  EXPECT_TRUE(ParseCliArgs({"--version"}).Version);
  EXPECT_TRUE(ParseCliArgs({"-V"}).Version);
}

TEST(CliArgs, LanguageTags) {
  const std::pair<const char*, const char*> cases[] = {
      {"de", "de_DE"},    {"EN", "en_EN"},          {"fr", "fr_FR"}, {"de_AT", "de_DE"},
      {"fr-CA", "fr_FR"}, {"en_GB.UTF-8", "en_EN"}, {"es", ""},      {"C", ""},
      {"C.UTF-8", ""},    {"deutsch", ""},          {"", ""},        {"POSIX", ""},
  };
  for (const auto& [value, tag] : cases)
    EXPECT_EQ(LanguageTagFor(value), QString::fromLatin1(tag)) << value;
}

TEST(CliArgs, MessageLanguageFollowsGettextOrder) {
  struct Case {
    const char *Language, *LcAll, *LcMessages, *Lang, *Expected;
  };
  const Case cases[] = {
      {"", "", "", "", "en_EN"},
      {"", "", "", "de_DE.UTF-8", "de_DE"},
      {"", "", "fr_CH.UTF-8", "de_DE.UTF-8", "fr_FR"},
      {"", "C.UTF-8", "fr_FR", "de_DE.UTF-8", "en_EN"},  // LC_ALL overrides the rest
      {"es:fr:de", "", "", "de_DE", "fr_FR"},            // LANGUAGE passes over es
      {"es", "", "", "de_DE", "de_DE"},
      {"", "", "", "es_ES.UTF-8", "en_EN"},  // a language without catalog
      {"", "", "", "C", "en_EN"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MessageLanguage(c.Language, c.LcAll, c.LcMessages, c.Lang), c.Expected)
        << c.Language << "|" << c.LcAll << "|" << c.LcMessages << "|" << c.Lang;
}

// --- Dataset files ----------------------------------------------------------

class CliDatasetPerModel : public ::testing::TestWithParam<int> {};

TEST_P(CliDatasetPerModel, OpensWhatTheCodecWrites) {
  const int row = GetParam();
  const TOpenedDataset d = OpenDatasetImage("a.dat", DatasetOf(row, "TT-4711"));
  ASSERT_EQ(d.Failure, TOpenFailure::None);
  EXPECT_EQ(d.Row, row);
  EXPECT_EQ(FixedTextToString(d.Record.Messstelle), "TT-4711");
  // The identity of the device the file was saved from.
  EXPECT_EQ(d.Record.SerialNo, 20261214u);
  EXPECT_EQ(d.Record.Firmware, 0x0312);
  // What the window would save again is what was read.
  EXPECT_EQ(DatasetImage(*ModelDataForRow(row), d.Record), DatasetOf(row, "TT-4711"));

  const QJsonObject json =
      QJsonDocument::fromJson(JsonText(ShowObject(d, TConfigDescription{}), true).toUtf8())
          .object();
  EXPECT_EQ(json["model"].toString(), ModelName(*ModelForRow(row)));
  EXPECT_EQ(json["serial"].toString(), "20261214");
  EXPECT_EQ(json["firmware"].toString(), "03.1.2");
  EXPECT_EQ(json["tag"].toString(), "TT-4711");
}

TEST_P(CliDatasetPerModel, RefusesBadFilesWithTheWindowsReason) {
  for (const TBadFile& bad : BadFilesOf(GetParam())) {
    SCOPED_TRACE(bad.Name);
    const TOpenedDataset d = OpenDatasetImage("bad.dat", bad.Bytes);
    EXPECT_EQ(d.Failure, bad.Failure);
  }
}

INSTANTIATE_TEST_SUITE_P(AllModels, CliDatasetPerModel, ::testing::Range(0, 7),
                         [](const auto& info) {
                           return ModelName(*ModelForRow(info.param)).toStdString();
                         });

TEST(CliDataset, FailureTextsNameTheFileInTheLanguage) {
  TOpenedDataset d;
  d.File = "/plant/TT-101.dat";
  const struct {
    TOpenFailure Failure;
    const char* Language;
    const char* Expected;
  } cases[] = {
      {TOpenFailure::ReadFailed, "en_EN", "/plant/TT-101.dat: Error reading file!"},
      {TOpenFailure::Corrupt, "de_DE", "/plant/TT-101.dat: Datei fehlerhaft!"},
      {TOpenFailure::Version, "fr_FR",
       "/plant/TT-101.dat: Cette version de jeu de données n'est pas prise en charge !"},
      {TOpenFailure::WrongModel, "en_EN",
       "/plant/TT-101.dat: Record does not match with the device!"},
  };
  for (const auto& c : cases) {
    d.Failure = c.Failure;
    EXPECT_EQ(OpenFailureText(d, c.Language), QString::fromUtf8(c.Expected));
  }
  d.Failure = TOpenFailure::UnknownModel;
  d.DeviceCode = 9 | 9 << 8;
  EXPECT_EQ(OpenFailureText(d, "en_EN"),
            "/plant/TT-101.dat: Record of an unknown model (device code 9 9)");
}

TEST(CliDataset, ModelsByName) {
  EXPECT_EQ(ModelByName("KR71300")->Row, kRowKR71300);
  EXPECT_EQ(ModelByName("k38r72100")->Row, kRowK38R72100);
  EXPECT_EQ(ModelByName("71900")->Row, kRowKR71900);
  EXPECT_EQ(ModelByName("KR7130"), nullptr);
  EXPECT_EQ(ModelByName(""), nullptr);
}

// --- JSON and diff ---------------------------------------------------------

TEST(CliJson, ValuesByKind) {
  EXPECT_TRUE(JsonValueOf(QVariant()).isNull());
  EXPECT_EQ(JsonValueOf(QVariant(3)), QJsonValue(3));
  EXPECT_EQ(JsonValueOf(QVariant(uint(255))), QJsonValue(255));
  EXPECT_EQ(JsonValueOf(QVariant(QStringLiteral("TT-101"))), QJsonValue("TT-101"));
  // A float of the record prints as the window shows it, not as its double.
  EXPECT_EQ(JsonValueOf(QVariant(double(20.1f))).toDouble(), 20.1);
  EXPECT_EQ(JsonValueOf(QVariant(-200.0)).toDouble(), -200.0);
  EXPECT_EQ(JsonValueOf(QVariant(0.1)).toDouble(), 0.1);  // a true double stays itself
  EXPECT_TRUE(JsonValueOf(QVariant(std::numeric_limits<double>::quiet_NaN())).isNull());
}

TEST(CliJson, MembersKeepTheirOrderAndTextsAreEscaped) {
  const QString awkward = QString::fromUtf8("\"Kessel\" 3\\4 \u00b0C\ttab\n\x01");
  TJsonMember fields = TJsonMember::Objects("fields", {});
  fields.Array = {{{"key", "tag"}, {"value", awkward}}, {{"key", "range_end"}, {"value", 850}}};
  const TJsonObject object{{"model", "KR71300"},
                           {"serial", QJsonValue::Null},
                           fields,
                           TJsonMember::Objects("empty", {})};
  for (const bool compact : {false, true}) {
    SCOPED_TRACE(compact);
    const QString text = JsonText(object, compact);
    EXPECT_TRUE(text.endsWith('\n'));
    EXPECT_EQ(text.count('\n'), compact ? 1 : 15) << text.toStdString();
    EXPECT_LT(text.indexOf("model"), text.indexOf("serial"));
    EXPECT_LT(text.indexOf("serial"), text.indexOf("fields"));
    QJsonParseError error;
    const QJsonObject parsed = QJsonDocument::fromJson(text.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    EXPECT_EQ(parsed["model"].toString(), "KR71300");
    EXPECT_TRUE(parsed["serial"].isNull());
    EXPECT_EQ(parsed["fields"][0]["value"].toString(), awkward);
    EXPECT_EQ(parsed["fields"][1]["value"].toInt(), 850);
    EXPECT_TRUE(parsed["empty"].toArray().isEmpty());
  }
  EXPECT_EQ(JsonText(std::vector<TJsonObject>{}, false), "[]\n");
}

TConfigField Field(const char* key, const char* text, QVariant value) {
  TConfigField f;
  f.Key = key;
  f.Label = QString::fromLatin1(key).toUpper();
  f.Text = text;
  f.Value = value;
  return f;
}

TEST(CliDiff, FieldsThatDifferInTextValueOrPresence) {
  TConfigDescription a, b;
  a.Fields = {Field("tag", "TT-1", "TT-1"), Field("sensor", "Pt100", 0),
              Field("range_end", "100.0 °C", 100.0), Field("only_a", "x", 1)};
  b.Fields = {Field("tag", "TT-1", "TT-1"), Field("sensor", "Pt1000", 1),
              Field("range_end", "100.0 °C", 100.00001), Field("only_b", "y", 2)};
  const auto d = DiffFields(a, b);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].Key, "sensor");
  EXPECT_EQ(d[0].A->Text, "Pt100");
  EXPECT_EQ(d[0].B->Text, "Pt1000");
  EXPECT_EQ(d[1].Key, "range_end");  // same text, different value
  EXPECT_EQ(d[2].Key, "only_a");
  EXPECT_EQ(d[2].B, nullptr);
  EXPECT_EQ(d[3].Key, "only_b");
  EXPECT_EQ(d[3].A, nullptr);
  EXPECT_TRUE(DiffFields(a, a).empty());
}

// --- Texts ------------------------------------------------------------------

TEST(CliTexts, EveryTextInEveryCatalogWithItsPlaceholders) {
  static const QRegularExpression placeholder(QStringLiteral("%\\d"));
  auto placeholders = [](const QString& s) {
    QStringList found;
    for (auto it = placeholder.globalMatch(s); it.hasNext();) found << it.next().captured();
    found.sort();
    return found;
  };
  for (const char* ll : {"de", "en", "fr"}) {
    const auto catalog = PoCatalog::LoadEmbedded(ll);
    ASSERT_TRUE(catalog) << ll;
    for (const ResourceUnit::Item& item : CliStrings().Items()) {
      SCOPED_TRACE(std::string(ll) + " " + item.name.toStdString());
      const auto text = catalog->Lookup("cli." + item.name, QStringLiteral("\x01"));
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(placeholders(*text), placeholders(item.source));
      if (QLatin1String(ll) != QLatin1String("de")) {
        EXPECT_NE(*text, item.source);
      }
    }
  }
}

TEST(CliTexts, UsageErrorsPointToTheRightHelp) {
  TCliArgs args = ParseCliArgs({"show", "a.dat", "--lang", "es"});
  EXPECT_EQ(UsageErrorText(args, "en_EN", "vestrin-cli"),
            "vestrin-cli: Unknown language: es (allowed: de, en, fr)\n"
            "More: vestrin-cli show --help\n");
  args = ParseCliArgs({"frobnicate"});
  EXPECT_EQ(UsageErrorText(args, "de_DE", "vestrin-cli"),
            "vestrin-cli: Unbekannter Befehl: frobnicate\nMehr dazu: vestrin-cli --help\n");
}

}  // namespace
