// The built vestrin-cli run as a user runs it: dataset files written by the
// models' codecs, no display, data on stdout, messages on stderr, exit codes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "CliTestData.h"
#include "ConfigFields.h"

namespace {

// The exit codes as --help and the manual page give them.
constexpr int kOk = 0;
// Not a failure: the comparison worked and found differences. It has its own number so that a
// script can tell it from kError.
constexpr int kDifferent = 1;
constexpr int kError = 2;
// Some files were shown and others left out. When not one of the files can be read, the result is
// kError instead.
constexpr int kSkipped = 3;

struct TRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};

// No display at all, English messages unless `env` says otherwise.
TRun RunCli(const QStringList& arguments, QProcessEnvironment env = {}) {
  // Only a call without an environment gets the English one. LC_ALL outranks LANG and LC_MESSAGES,
  // so the tester's own locale does not change the texts that the tests compare.
  if (env.isEmpty()) {
    env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("LANGUAGE", "");
  }
  // Removed from a caller's environment too. QT_QPA_PLATFORM goes with the others because it could
  // select a platform plugin that works without a display and so hide that the program needs one.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(VESTRIN_CLI), arguments);
  TRun run;
  // The first condition covers a program that did not start or hangs, the second one that crashed,
  // whose exit code means nothing. ADD_FAILURE marks the test as failed but does not leave the
  // function, so the program can still be ended.
  if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << "vestrin-cli did not end normally: " << arguments.join(' ').toStdString();
    program.kill();
    // Waits for the killed program, so that it is gone before the QProcess is destroyed.
    program.waitForFinished();
    return run;
  }
  run.ExitCode = program.exitCode();
  run.Out = QString::fromUtf8(program.readAllStandardOutput());
  run.Err = QString::fromUtf8(program.readAllStandardError());
  return run;
}

// LANG has the lowest rank of these variables. Each of the other three could override it, so they
// have to be removed before it can select German.
QProcessEnvironment GermanEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("LC_ALL");
  env.remove("LC_MESSAGES");
  env.remove("LANGUAGE");
  env.insert("LANG", "de_DE.UTF-8");
  return env;
}

class CliFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  // Returns the full path for use as an argument. The file is closed when f goes out of scope, so
  // all bytes are on disk before the program is started. Writing the same name again replaces the
  // contents.
  QString Write(const QString& name, const std::vector<uint8_t>& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
  }
  // Creates nothing, which is how the tests get the path of a file that does not exist.
  QString Path(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
};

// The parameter is the row of a model in the model table. It must be a row that exists, because
// Name() dereferences the result of ModelForRow without asking.
class CliPerModel : public CliFiles, public ::testing::WithParamInterface<int> {
 protected:
  int Row() const { return GetParam(); }
  QString Name() const { return ModelName(*ModelForRow(Row())); }
};

// The model line, then one "label: text" line per field of the description
// of what the window holds after opening the file, in each language.
TEST_P(CliPerModel, ShowPrintsTheModelAndEveryField) {
  const std::vector<uint8_t> bytes = DatasetOf(Row());
  const QString file = Write("a.dat", bytes);
  // The expected text comes from the library's own reading and description of the same bytes, so
  // the test compares the program with what the windows work from and needs no list of fields per
  // model.
  const TDeviceRecord record = OpenDatasetImage(file, bytes).Record;
  // Lang is what the user types after --lang, Tag is the name DescribeConfig takes for the same
  // language. French puts a space before the colon, so the colon belongs to the word here.
  const struct {
    const char* Lang;
    const char* Tag;
    const char* Device;
    const char* Description;
  } languages[] = {
      {"en", "en_EN", "Device:", ModelForRow(Row())->TextEn},
      {"de", "de_DE", "Gerät:", ModelForRow(Row())->TextDe},
      {"fr", "fr_FR", "Appareil :", ModelForRow(Row())->TextFr},
  };
  for (const auto& l : languages) {
    SCOPED_TRACE(l.Lang);
    const TRun run = RunCli({"show", file, "--lang", l.Lang});
    ASSERT_EQ(run.ExitCode, kOk) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    QString expected =
        QString::fromUtf8(l.Device) + ' ' + Name() + ' ' + QString::fromUtf8(l.Description) + '\n';
    // A field without text ends right after the colon, with no trailing space: "Label:" and not
    // "Label: ".
    for (const TConfigField& f : DescribeConfig(Row(), record, l.Tag, 0).Fields)
      expected += f.Text.isEmpty() ? f.Label + ":\n" : f.Label + ": " + f.Text + '\n';
    EXPECT_EQ(run.Out, expected);
    // A fixed value beside the computed text. It would still fail if the description used for both
    // sides lost the tag.
    EXPECT_TRUE(run.Out.contains(": TT-101\n"));
  }
}

TEST_P(CliPerModel, ShowJsonIsOneObjectWithEveryField) {
  const QString file = Write("a.dat", DatasetOf(Row()));
  for (const bool compact : {false, true}) {
    SCOPED_TRACE(compact ? "compact" : "indented");
    QStringList arguments{"show", "--json", file, "--lang", "fr"};
    if (compact) arguments << "--compact";
    const TRun run = RunCli(arguments);
    ASSERT_EQ(run.ExitCode, kOk) << run.Err.toStdString();
    if (compact) {
      // The single line break is the one at the end, so the whole object is on one line.
      EXPECT_EQ(run.Out.count('\n'), 1);
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.Out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.Out.toStdString();
    ASSERT_TRUE(doc.isObject());
    const QJsonObject o = doc.object();
    EXPECT_EQ(o["model"].toString(), Name());
    EXPECT_EQ(o["file"].toString(), file);
    // toString() gives an empty string for a number, so these lines also check that the values are
    // sent as strings.
    EXPECT_EQ(o["serial"].toString(), "20261214");
    EXPECT_EQ(o["firmware"].toString(), "03.1.2");
    EXPECT_EQ(o["tag"].toString(), "TT-101");
    const QJsonArray fields = o["fields"].toArray();
    // Without this an empty array would pass, because the loop below would check nothing.
    ASSERT_FALSE(fields.isEmpty());
    QStringList keys;
    for (const QJsonValue& v : fields) {
      const QJsonObject f = v.toObject();
      for (const char* key : {"key", "label", "text", "value"}) EXPECT_TRUE(f.contains(key)) << key;
      // A missing value would be undefined and match none of the three kinds. Objects, arrays and
      // booleans are ruled out as well.
      EXPECT_TRUE(f["value"].isDouble() || f["value"].isString() || f["value"].isNull());
      EXPECT_FALSE(keys.contains(f["key"].toString()))
          << "twice: " << f["key"].toString().toStdString();
      keys << f["key"].toString();
    }
  }
}

TEST_P(CliPerModel, DiffSaysEqualOrWhatDiffers) {
  const QString a = Write("a.dat", DatasetOf(Row(), "TT-101"));
  // A second file with the same contents, so that equality is found by comparing the data and not
  // the paths.
  const QString same = Write("same.dat", DatasetOf(Row(), "TT-101"));
  const QString b = Write("b.dat", DatasetOf(Row(), "TT-202"));

  TRun run = RunCli({"diff", a, same});
  EXPECT_EQ(run.ExitCode, kOk) << run.Err.toStdString();
  EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();

  run = RunCli({"diff", a, b});
  EXPECT_EQ(run.ExitCode, kDifferent) << run.Err.toStdString();
  EXPECT_TRUE(run.Err.isEmpty());
  EXPECT_TRUE(run.Out.contains(": TT-101 -> TT-202\n")) << run.Out.toStdString();

  run = RunCli({"diff", "--json", a, b});
  EXPECT_EQ(run.ExitCode, kDifferent);
  const QJsonArray array = QJsonDocument::fromJson(run.Out.toUtf8()).array();
  ASSERT_FALSE(array.isEmpty()) << run.Out.toStdString();
  // Searches for the pair of tags and leaves open at which place in the array it stands.
  bool tagSeen = false;
  for (const QJsonValue& v : array) {
    const QJsonObject o = v.toObject();
    for (const char* key : {"key", "label", "a", "b"}) EXPECT_TRUE(o.contains(key)) << key;
    if (o["a"].toString() == "TT-101" && o["b"].toString() == "TT-202") tagSeen = true;
  }
  EXPECT_TRUE(tagSeen) << run.Out.toStdString();
}

TEST_P(CliPerModel, BadFilesGiveAMessageAndNoOutput) {
  // Comes first in the diff, so the message must name the second file as the bad one and not
  // simply the first argument.
  const QString good = Write("good.dat", DatasetOf(Row()));
  for (const TBadFile& bad : BadFilesOf(Row())) {
    SCOPED_TRACE(bad.Name);
    const QString file = Write(QString::fromLatin1(bad.Name) + ".dat", bad.Bytes);
    for (const QStringList& arguments :
         {QStringList{"show", file}, {"show", "--json", file}, {"diff", good, file}}) {
      const TRun run = RunCli(arguments);
      EXPECT_EQ(run.ExitCode, kError);
      EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
      EXPECT_TRUE(run.Err.startsWith("vestrin-cli: " + file + ": ")) << run.Err.toStdString();
    }
  }
}

std::string ModelParamName(const ::testing::TestParamInfo<int>& info) {
  return ModelName(*ModelForRow(info.param)).toStdString();
}
// The end is exclusive: rows 0 to 6, seven models. A further model needs a higher end here and a
// higher number of lines in ModelsListsEveryModelAndItsFields.
INSTANTIATE_TEST_SUITE_P(AllModels, CliPerModel, ::testing::Range(0, 7), ModelParamName);

TEST_F(CliFiles, ReasonsAsTheWindowsGiveThem) {
  // Takes entries 0 and 3 of the list by position, so a new order in BadFilesOf would pair files
  // with the wrong reasons.
  const QString corrupt = Write("corrupt.dat", BadFilesOf(kRowKR71300)[0].Bytes);
  const QString version = Write("version.dat", BadFilesOf(kRowKR71300)[3].Bytes);
  const QString missing = Path("missing.dat");
  struct Case {
    QString File;
    const char* English;
    const char* German;
  } cases[] = {
      {corrupt, "File is corrupt!", "Datei fehlerhaft!"},
      {version, "Record version is not supported!", "Datensatz-Version wird nicht unterstützt!"},
      {missing, "Error reading file!", "Fehler beim Lesen der Datei!"},
      {Path(""), "Error reading file!", "Fehler beim Lesen der Datei!"},  // a folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.English);
    TRun run = RunCli({"show", c.File});
    EXPECT_EQ(run.ExitCode, kError);
    // Compares the whole of stderr, so a second line or a different prefix fails too.
    EXPECT_EQ(run.Err, "vestrin-cli: " + c.File + ": " + c.English + '\n');
    EXPECT_TRUE(run.Out.isEmpty());
    // Messages follow the user's language; --lang is for the data.
    run = RunCli({"show", c.File, "--lang", "en"}, GermanEnvironment());
    EXPECT_EQ(run.Err, "vestrin-cli: " + c.File + ": " + QString::fromUtf8(c.German) + '\n');
  }
}

TEST_F(CliFiles, DiffGivesNumbersAsTheWindowShowsThem) {
  TDeviceRecord r = DefaultRecord(kRowKR71300);
  // Only this value changes between the two images, and the first is made before the second value
  // is set. That is why the output can be compared as exactly one line.
  r.Pc.EndTemp = 100.0f;
  const QString a = Write("a.dat", DatasetImage(*ModelDataForRow(kRowKR71300), r));
  r.Pc.EndTemp = 150.0f;
  const QString b = Write("b.dat", DatasetImage(*ModelDataForRow(kRowKR71300), r));

  TRun run = RunCli({"diff", a, b});
  EXPECT_EQ(run.ExitCode, kDifferent);
  EXPECT_EQ(run.Out, QString::fromUtf8("End of measuring range: 100 °C -> 150 °C\n"));
  run = RunCli({"diff", b, a, "--json", "--compact", "--lang", "de"});
  EXPECT_EQ(run.ExitCode, kDifferent);
  // Compared as text, since a parsed QJsonObject sorts its keys and would hide their order. The
  // key stays range_end in every language, while the label follows --lang.
  EXPECT_EQ(run.Out, QString::fromUtf8("[{\"key\":\"range_end\",\"label\":\"Messbereichsende\","
                                       "\"a\":\"150 °C\",\"b\":\"100 °C\"}]\n"));
}

TEST_F(CliFiles, DiffOfDifferentModelsIsAnError) {
  const QString a = Write("a.dat", DatasetOf(kRowKR71300));
  const QString b = Write("b.dat", DatasetOf(kRowKR71100));
  const TRun run = RunCli({"diff", a, b});
  // Not kDifferent: files of two models cannot be compared, so there is no result to report.
  EXPECT_EQ(run.ExitCode, kError);
  EXPECT_TRUE(run.Out.isEmpty());
  EXPECT_EQ(run.Err, "vestrin-cli: The files belong to different models: " + a + " (KR71300) and " +
                         b + " (KR71100)\n");
}

TEST_F(CliFiles, DiffNamesEveryFileThatCannotBeUsed) {
  const TRun run = RunCli({"diff", Path("one.dat"), Path("two.dat")});
  EXPECT_EQ(run.ExitCode, kError);
  // Both names must appear after one run, so the program may not stop at the first file it cannot
  // read.
  EXPECT_TRUE(run.Err.contains(Path("one.dat") + ": Error reading file!"));
  EXPECT_TRUE(run.Err.contains(Path("two.dat") + ": Error reading file!"));
}

// A plant's folder in one call: every file as alone, in the order given, a
// file that cannot be read named and left out, and the exit code telling.
TEST_F(CliFiles, ShowOfSeveralFiles) {
  const QString a = Write("a.dat", DatasetOf(kRowKR71300));
  const QString b = Write("b.dat", DatasetOf(kRowK38R72100));
  const QString missing = Path("missing.dat");

  // The outputs of the single runs are the building blocks of the expected text. With several
  // files each gets a header with its path, and an empty line stands between two blocks but not
  // after the last.
  const TRun one = RunCli({"show", a});
  const TRun two = RunCli({"show", b});
  const TRun text = RunCli({"show", a, missing, b});
  EXPECT_EQ(text.ExitCode, kSkipped);
  EXPECT_EQ(text.Out, "==> " + a + " <==\n" + one.Out + "\n==> " + b + " <==\n" + two.Out);
  EXPECT_EQ(text.Err, "vestrin-cli: " + missing +
                          ": Error reading file!\nvestrin-cli: 1 of 3 files skipped\n");

  // The order b, a is against the alphabet, so a program that sorted its files would fail here.
  const TRun json = RunCli({"show", "--json", "--compact", b, a, missing});
  EXPECT_EQ(json.ExitCode, kSkipped);
  const QJsonDocument doc = QJsonDocument::fromJson(json.Out.toUtf8());
  ASSERT_TRUE(doc.isArray()) << json.Out.toStdString();
  const QJsonArray array = doc.array();
  ASSERT_EQ(array.size(), 2);
  EXPECT_EQ(array[0].toObject()["file"].toString(), b);
  EXPECT_EQ(array[1].toObject()["file"].toString(), a);
  EXPECT_EQ(array[1].toObject(),
            QJsonDocument::fromJson(RunCli({"show", "--json", a}).Out.toUtf8()).object());

  const TRun none = RunCli({"show", "--json", missing, missing});
  EXPECT_EQ(none.ExitCode, kError);
  // Not even an empty array is printed when no file could be read.
  EXPECT_TRUE(none.Out.isEmpty());
}

TEST(CliProgram, HelpVersionAndBadUsage) {
  struct Case {
    QStringList Arguments;
    int ExitCode;
    const char* Out;  // stdout starts with it ("" = nothing at all)
    const char* Err;  // stderr contains it ("" = nothing at all)
  } cases[] = {
      {{"--help"}, kOk, "Usage: vestrin-cli COMMAND", ""},
      {{"show", "--help"}, kOk, "Usage: vestrin-cli show FILE.dat", ""},
      {{"diff", "-h"}, kOk, "Usage: vestrin-cli diff A.dat B.dat", ""},
      {{"models", "--help"}, kOk, "Usage: vestrin-cli models", ""},
      {{"--version"}, kOk, "vestrin-cli " VESTRIN_VERSION_TEXT "\n", ""},
      {{}, kError, "", "vestrin-cli: No command given\nMore: vestrin-cli --help\n"},
      {{"frobnicate"}, kError, "", "Unknown command: frobnicate"},
      {{"show"}, kError, "", "A file is missing\nMore: vestrin-cli show --help"},
      {{"diff", "a.dat", "b.dat", "c.dat"}, kError, "", "Too many arguments: c.dat"},
      {{"show", "a.dat", "--lang", "it"}, kError, "", "Unknown language: it"},
      {{"models", "--fields", "KR99999"}, kError, "", "Unknown model: KR99999 (allowed: K38R71400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    const TRun run = RunCli(c.Arguments);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    // An expected text that is empty does not mean "anything": the stream must then be empty as
    // well.
    if (*c.Out) {
      EXPECT_TRUE(run.Out.startsWith(c.Out)) << run.Out.toStdString();
    } else {
      EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    }
    if (*c.Err) {
      EXPECT_TRUE(run.Err.contains(c.Err)) << run.Err.toStdString();
    } else {
      EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    }
  }
  // Every help names the exit codes.
  for (const char* command : {"show", "diff", "models", "ports", "detect", "read", "write"})
    EXPECT_TRUE(RunCli({command, "--help"}).Out.contains("Exit codes:")) << command;

  const TRun german = RunCli({"frobnicate"}, GermanEnvironment());
  EXPECT_EQ(german.Err,
            "vestrin-cli: Unbekannter Befehl: frobnicate\nMehr dazu: vestrin-cli --help\n");
}

TEST(CliProgram, ModelsListsEveryModelAndItsFields) {
  TRun run = RunCli({"models"});
  ASSERT_EQ(run.ExitCode, kOk) << run.Err.toStdString();
  const QStringList lines = run.Out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 7);
  // Each model is looked up at the line with its row number, so the overview must keep the order
  // of the table. `run` is used again inside the loop, which is possible because `lines` has its
  // own copy of the first output.
  for (const TModelDescriptor& m : ModelTable()) {
    const QString line = lines[m.Row];
    EXPECT_TRUE(line.startsWith(ModelName(m) + '\t' + m.TextEn + '\t')) << line.toStdString();
    EXPECT_FALSE(line.section('\t', 2).isEmpty()) << line.toStdString();

    run = RunCli({"models", "--fields", QString::fromLatin1(m.Number), "--lang", "de"});
    EXPECT_EQ(run.ExitCode, kOk);
    const QStringList fields = run.Out.split('\n', Qt::SkipEmptyParts);
    // One line per key the overview names, in its order.
    QStringList keys;
    for (const QString& f : fields) {
      // Two tabs mean three columns; the first is the key.
      EXPECT_EQ(f.count('\t'), 2) << f.toStdString();
      keys << f.section('\t', 0, 0);
    }
    // Ties the two outputs together: the keys joined with spaces must equal the third column of
    // the overview, so a key that is missing, extra or out of place in either one fails.
    EXPECT_EQ(keys.join(' '), line.section('\t', 2)) << ModelName(m).toStdString();
  }
}

}  // namespace
