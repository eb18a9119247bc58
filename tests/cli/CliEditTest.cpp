// vestrin-cli set and new: their command lines, and the built program's
// refusals, file handling and order of changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "CliArgs.h"
#include "CliTestData.h"

namespace {

// Checks the command line parser of `set` and `new` directly, then runs the built program as a
// child process and judges it by exit code, both output streams and the files left on disk. RunCli
// turns one run into a TRun, and the CliEdit fixture supplies the folder in which Dataset writes
// an input image and Read fetches its bytes back. Tests of a good edit run `show` on the result;
// tests of a refusal look for the message, exit code 2 and files that were not touched or created.
struct TRun {
  // Stays -1 when the program did not end by itself, a value that matches neither the 0 nor the 2
  // the tests expect.
  int ExitCode = -1;
  QString Out;
  QString Err;
};

TRun RunCli(const QStringList& arguments, const char* language = "en") {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Replaces the caller's locale so that text such as "décroissante" and "°C" passes as UTF-8 on
  // every machine. The message language is set apart from it, through LANGUAGE.
  env.insert("LC_ALL", "C.UTF-8");
  env.insert("LANGUAGE", language);
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(VESTRIN_CLI), arguments);
  TRun run;
  // False after 30 seconds, but also when the program could not be started. The second wait lets
  // the killed child end before the QProcess is destroyed.
  if (!program.waitForFinished(30000)) {
    ADD_FAILURE() << "vestrin-cli did not end: " << arguments.join(' ').toStdString();
    program.kill();
    program.waitForFinished();
    return run;
  }
  run.ExitCode = program.exitCode();
  // Both streams are read only after the end: QProcess buffers them while it waits, so long output
  // does not block the child on a full pipe.
  run.Out = QString::fromUtf8(program.readAllStandardOutput());
  run.Err = QString::fromUtf8(program.readAllStandardError());
  return run;
}

// A file that cannot be opened gives the same empty bytes as an empty file, so tests for absence
// use QFile::exists instead.
QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// GoogleTest builds a new fixture object for each test, so names such as a.dat can be used again;
// the folder is removed together with the object.
class CliEdit : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  // Returns the path even if the write failed: ASSERT_EQ cannot stand in a function that returns a
  // value, so the failure is only recorded.
  QString Dataset(const QString& name, int row, const char* tag = "TT-101") {
    const std::vector<uint8_t> image = DatasetOf(row, tag);
    EXPECT_EQ(WriteDatasetBytes(Path(name), image), TDatasetWriteResult::Ok);
    return Path(name);
  }
  QTemporaryDir dir;
};

}  // namespace

// The parser checks form, not meaning: "71300" passes as a model name, "tag=" is an assignment
// with an empty value, and the minus in "range_end=-50" does not make it an option. A missing "="
// or an empty key is an error.
TEST(CliEditArgs, TableOfCommandLines) {
  using C = TCliCommand;
  using E = TCliUsageError;
  const struct {
    QStringList Arguments;
    TCliCommand Command;
    TCliUsageError Error;
    // The argument at fault as typed. Empty without an error, and for a missing file, where there
    // is no argument to name.
    QString Detail;
    QStringList Files;
    QStringList Assignments;
    QString Output;
  } cases[] = {
      {{"set", "a.dat", "tag=X", "sensor=Pt 100", "-o", "b.dat"}, C::Set, E::None, {},
       {"a.dat"}, {"tag=X", "sensor=Pt 100"}, "b.dat"},
      {{"set", "a.dat", "range_end=-50"}, C::Set, E::None, {}, {"a.dat"}, {"range_end=-50"}, {}},
      {{"new", "71300", "--output=o.dat", "tag="}, C::New, E::None, {}, {"71300"}, {"tag="},
       "o.dat"},
      {{"new", "KR71300", "-o", "o.dat"}, C::New, E::None, {}, {"KR71300"}, {}, "o.dat"},
      {{"set", "a.dat", "tagX"}, C::Set, E::NotAssignment, "tagX", {}, {}, {}},
      {{"set", "a.dat", "=x"}, C::Set, E::NotAssignment, "=x", {}, {}, {}},
      {{"set"}, C::Set, E::MissingFile, {}, {}, {}, {}},
      {{"new", "KR71300", "-o"}, C::New, E::MissingValue, "-o", {}, {}, {}},
      {{"show", "a.dat", "-o", "x.dat"}, C::Show, E::UnknownOption, "-o", {}, {}, {}},
      {{"set", "a.dat", "--json"}, C::Set, E::UnknownOption, "--json", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    const TCliArgs args = ParseCliArgs(c.Arguments);
    EXPECT_EQ(args.Command, c.Command);
    EXPECT_EQ(args.Error, c.Error);
    EXPECT_EQ(args.ErrorDetail, c.Detail);
    // Rows with an error leave the lists empty as filler; what the parser had collected before the
    // error is not part of the contract tested here.
    if (c.Error != E::None) continue;
    EXPECT_EQ(args.Files, c.Files);
    EXPECT_EQ(args.Assignments, c.Assignments);
    EXPECT_EQ(args.Output, c.Output);
  }
}

TEST_F(CliEdit, SetWithoutOutputReplacesTheFile) {
  const QString file = Dataset("a.dat", kRowKR71300);
  const TRun run = RunCli({"set", file, "tag=TIC 7", "output=0 ... 10 V"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  EXPECT_TRUE(run.Out.isEmpty());
  EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
  const TRun show = RunCli({"show", file});
  // The colon and the newline enclose the whole value, so a longer text that merely contains "TIC
  // 7" would not match.
  EXPECT_TRUE(show.Out.contains(": TIC 7\n")) << show.Out.toStdString();
  EXPECT_TRUE(show.Out.contains(": 0 ... 10 V\n")) << show.Out.toStdString();
  // Nothing left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.dat"});
}

TEST_F(CliEdit, ARefusalWritesNothing) {
  // Runs over table rows 0 to 6; a model added at row 7 is covered only once this bound is raised.
  for (int row = 0; row < 7; ++row) {
    const QString model = ModelName(*ModelForRow(row));
    SCOPED_TRACE(model.toStdString());
    const QString file = Dataset(model + ".dat", row);
    const QByteArray before = Read(file);
    // The good change first: it must not be written either.
    for (const QStringList& output : {QStringList{}, QStringList{"-o", Path("out.dat")}}) {
      // Both passes use the same dataset and compare with the same `before`, since the first pass
      // must not have changed it. The second checks that a separate output file is held back as
      // well.
      const TRun run = RunCli(QStringList{"set", file, "tag=NEW", "colour=red"} + output);
      EXPECT_EQ(run.ExitCode, 2);
      EXPECT_TRUE(run.Err.contains("colour")) << run.Err.toStdString();
      EXPECT_TRUE(run.Err.contains("Nothing written.")) << run.Err.toStdString();
      EXPECT_EQ(Read(file), before);
      EXPECT_FALSE(QFile::exists(Path("out.dat")));
    }
  }
}

TEST_F(CliEdit, RefusalsNameTheKeyAndWhatIsAllowed) {
  const QString file = Dataset("a.dat", kRowKR71300);
  const TRun run = RunCli({"set", file, "sensor=Pt 9999", "range_end=7", "-o", Path("b.dat")});
  EXPECT_EQ(run.ExitCode, 2);
  // Every refused argument is named, in the given order.
  const qsizetype sensor = run.Err.indexOf("sensor: \"Pt 9999\"");
  const qsizetype range = run.Err.indexOf("range_end: \"7\"");
  // indexOf gives -1 for missing text. With sensor at 0 or above, range > sensor proves at once
  // that the second text was found and that it comes later.
  EXPECT_TRUE(sensor >= 0 && range > sensor) << run.Err.toStdString();
  EXPECT_TRUE(run.Err.contains("Pt 100 (Tc 3850)")) << run.Err.toStdString();
  // The separator is needed in the search: a bare "850" would already match inside "Tc 3850".
  EXPECT_TRUE(run.Err.contains("; 850")) << run.Err.toStdString();
  EXPECT_FALSE(QFile::exists(Path("b.dat")));

  // In the user's language.
  const TRun german = RunCli({"set", file, "sensor=Pt 9999"}, "de");
  EXPECT_TRUE(german.Err.contains("ist nicht in der Liste")) << german.Err.toStdString();
}

TEST_F(CliEdit, ChangesApplyInTheGivenOrder) {
  // A sensor change moves the range into what the sensor measures: a range
  // given after it must be one the new sensor offers.
  const TRun rangeFirst =
      RunCli({"new", "KR71300", "range_end=850", "sensor=Pt 2000 (TK 3850)", "-o", Path("a.dat")});
  // 850 is accepted for the sensor a new KR71300 starts with. The sensor change that follows moves
  // the range, which is why "850 °C" must be gone from `show`.
  ASSERT_EQ(rangeFirst.ExitCode, 0) << rangeFirst.Err.toStdString();
  EXPECT_FALSE(RunCli({"show", Path("a.dat")}).Out.contains("850 °C"));
  const TRun sensorFirst =
      RunCli({"new", "KR71300", "sensor=Pt 2000 (TK 3850)", "range_end=850", "-o", Path("b.dat")});
  // The same two changes swapped: 850 is now measured against Pt 2000 and refused, so the order
  // alone turns exit code 0 into 2.
  EXPECT_EQ(sensorFirst.ExitCode, 2);
  EXPECT_TRUE(sensorFirst.Err.contains("range_end")) << sensorFirst.Err.toStdString();
  EXPECT_FALSE(QFile::exists(Path("b.dat")));
}

TEST_F(CliEdit, ValuesInAnyLanguageAndEitherDecimalSeparator) {
  const TRun run = RunCli({"new", "K38R72100", "characteristic=décroissante", "sensor=Pt 1000",
                        "range_start=-12,5", "range_end=150.5", "-o", Path("a.dat")});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  const QString shown = RunCli({"show", Path("a.dat")}).Out;
  // Typed as "-12,5" and, in the next check, "150.5": both separators are read as decimals, and
  // the English output shows a point for both.
  EXPECT_TRUE(shown.contains("-12.5 °C")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("150.5 °C")) << shown.toStdString();
  EXPECT_TRUE(shown.contains(": falling\n")) << shown.toStdString();
}

TEST_F(CliEdit, ModelsFilesAndOutputsThatCannotBeUsed) {
  const QString file = Dataset("a.dat", kRowKR71300);
  const struct {
    QStringList Arguments;
    const char* Err;
  } cases[] = {
      {{"new", "KR99999", "tag=X", "-o", Path("x.dat")}, "Unknown model: KR99999"},
      {{"new", "KR71300", "tag=X"}, "-o OUT.dat"},
      {{"set", Path("missing.dat"), "tag=X"}, "missing.dat"},
      {{"set", file, "tag=X", "-o", Path("no/such/folder/x.dat")}, "no/such/folder/x.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    const TRun run = RunCli(c.Arguments);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Err))) << run.Err.toStdString();
  }
  // Only the unknown model's row would write here; the last row uses the same file name, but in a
  // folder that does not exist.
  EXPECT_FALSE(QFile::exists(Path("x.dat")));
}

TEST(CliEditHelp, NamesUsageOptionsAndExitCodes) {
  const struct {
    const char* Command;
    const char* Usage;
  } cases[] = {{"set", "Usage: vestrin-cli set FILE.dat KEY=VALUE ... [-o OUT.dat]"},
               {"new", "Usage: vestrin-cli new MODEL KEY=VALUE ... -o OUT.dat"}};
  for (const auto& c : cases) {
    const TRun run = RunCli({c.Command, "--help"});
    EXPECT_EQ(run.ExitCode, 0);
    // Requested help belongs on standard output with exit code 0, and the usage line has to be the
    // very first text.
    EXPECT_TRUE(run.Out.startsWith(c.Usage)) << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains("-o, --output")) << c.Command;
    EXPECT_TRUE(run.Out.contains("Exit codes:")) << c.Command;
  }
  const TRun global = RunCli({"--help"});
  EXPECT_TRUE(global.Out.contains("  set FILE.dat KEY=VALUE")) << global.Out.toStdString();
  EXPECT_TRUE(global.Out.contains("  new MODEL KEY=VALUE")) << global.Out.toStdString();
}
