// `vestrin-cli report` run as a user runs it: no display, PDFs read back with
// poppler's tools, the exit codes of a batch with files it has to skip, and
// outputs that cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "CliTestData.h"
#include "ConfigFields.h"
#include "Kr71100Tables.h"

namespace {

// The exit codes as --help and the manual page give them.
constexpr int kOk = 0;
constexpr int kError = 2;
constexpr int kSkipped = 3;

struct TRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};

TRun Run(const QString& program, const QStringList& arguments) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", "C.UTF-8");
  env.insert("LANGUAGE", "");
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, arguments);
  TRun run;
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << program.toStdString() << " did not end normally: "
                  << arguments.join(' ').toStdString();
    p.kill();
    p.waitForFinished();
    return run;
  }
  run.ExitCode = p.exitCode();
  run.Out = QString::fromUtf8(p.readAllStandardOutput());
  run.Err = QString::fromUtf8(p.readAllStandardError());
  return run;
}

TRun Report(const QStringList& arguments) {
  return Run(QStringLiteral(VESTRIN_CLI), QStringList{"report"} + arguments);
}

// The page's text as laid out, each line with its runs of blanks as one.
QString PdfText(const QString& pdf) {
  QStringList lines = Run("pdftotext", {"-layout", pdf, "-"}).Out.split('\n');
  for (QString& line : lines) line = line.simplified();
  return lines.join('\n');
}

int PdfPages(const QString& pdf) {
  for (const QString& line : Run("pdfinfo", {pdf}).Out.split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

// A KR71100 on its editable characteristic: the report gets a second page.
std::vector<uint8_t> Kr71100WithCharacteristic() {
  TDeviceRecord r = DefaultRecord(kRowKR71100);
  SetFixedText(r.Messstelle, QStringLiteral("TC-7"));
  r.Pc.SensorCode = kKr71100CharacteristicCode;
  r.CharTable[0] = {0, 100.0f};
  r.CharTable[1] = {100, 138.5f};
  return DatasetImage(*ModelDataForRow(kRowKR71100), r);
}

class CliReport : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Write(const QString& name, const std::vector<uint8_t>& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QStringList Pdfs(const QString& dir) const {
    return QDir(dir).entryList({"*.pdf"}, QDir::Files, QDir::Name);
  }

 private:
  QTemporaryDir dir_;
};

class CliReportPerModel : public CliReport, public ::testing::WithParamInterface<int> {};

// Every model: the PDF beside the dataset shows the tag, the serial number
// and every labelled line of the configuration as `show` describes it.
TEST_P(CliReportPerModel, WritesThePageOfTheDescription) {
  const int row = GetParam();
  const QString file = Write("plant.dat", DatasetOf(row, "TT-R4711"));
  const TRun run = Report({file, "--lang", "en"});
  ASSERT_EQ(run.ExitCode, kOk) << run.Err.toStdString();
  EXPECT_EQ(run.Out.trimmed(), Path("plant.pdf"));
  const QString text = PdfText(Path("plant.pdf"));
  EXPECT_TRUE(text.contains("TT-R4711"));
  EXPECT_TRUE(text.contains("20261214"));
  const TOpenedDataset opened = OpenDataset(file);
  for (const TConfigReportRow& line :
       ReportRows(DescribeConfig(opened.Row, opened.Record, "en_EN", 0))) {
    // Label and value side by side on one line.
    const QString shown = (line.Label + ' ' + line.Value).simplified();
    EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
  }
  EXPECT_EQ(PdfPages(Path("plant.pdf")), 1);
  EXPECT_LT(QFileInfo(Path("plant.pdf")).size(), 150 * 1024);
}

INSTANTIATE_TEST_SUITE_P(AllModels, CliReportPerModel,
                         ::testing::Values(kRowK38R71400, kRowK38R72100, kRowKR71100, kRowKR71300,
                                           kRowKR71500, kRowKR71700, kRowKR71900));

// --combine: one PDF with every page in the order given, the characteristic
// of a KR71100 as its second page; the same files one by one with --jobs 2.
TEST_F(CliReport, CombinesAndRendersInWorkers) {
  const QStringList files{Write("a.dat", DatasetOf(kRowKR71300, "FIRST-1")),
                          Write("b.dat", Kr71100WithCharacteristic()),
                          Write("c.dat", DatasetOf(kRowK38R72100, "LAST-3"))};
  const TRun combined = Report(files + QStringList{"--combine", "-o", Path("all.pdf")});
  ASSERT_EQ(combined.ExitCode, kOk) << combined.Err.toStdString();
  EXPECT_EQ(PdfPages(Path("all.pdf")), 4);
  const QString text = PdfText(Path("all.pdf"));
  EXPECT_LT(text.indexOf("FIRST-1"), text.indexOf("TC-7"));
  EXPECT_LT(text.indexOf("TC-7"), text.indexOf("LAST-3"));

  ASSERT_TRUE(QDir().mkdir(Path("out")));
  const TRun jobs = Report(files + QStringList{"--out-dir", Path("out"), "--jobs", "2"});
  ASSERT_EQ(jobs.ExitCode, kOk) << jobs.Err.toStdString();
  EXPECT_EQ(Pdfs(Path("out")), QStringList({"a.pdf", "b.pdf", "c.pdf"}));
  EXPECT_EQ(jobs.Out.split('\n', Qt::SkipEmptyParts).size(), 3);
  EXPECT_EQ(PdfPages(Path("out/b.pdf")), 2);
}

// A file that is no dataset is named and skipped; the others' reports are
// written and the exit code says something was skipped, also from workers.
// Nothing readable at all is an error.
TEST_F(CliReport, SkipsUnreadableFiles) {
  const QString good = Write("good.dat", DatasetOf(kRowKR71500));
  const QString bad = Write("bad.dat", {'n', 'o', 't'});
  const QString missing = Path("missing.dat");
  for (const QString& jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs.toStdString());
    QFile::remove(Path("good.pdf"));
    const TRun run = Report({bad, good, missing, "--jobs", jobs});
    EXPECT_EQ(run.ExitCode, kSkipped);
    EXPECT_TRUE(run.Err.contains("bad.dat")) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("missing.dat"));
    EXPECT_TRUE(run.Err.contains("2 of 3 files skipped"));
    EXPECT_FALSE(run.Err.contains('\r')) << "a progress bar on a pipe";
    EXPECT_TRUE(QFile::exists(Path("good.pdf")));
    EXPECT_FALSE(QFile::exists(Path("bad.pdf")));
  }
  EXPECT_EQ(Report({bad}).ExitCode, kError);
}

// An output folder that is missing or no folder, a bad --jobs, a missing -o
// for --combine: a message, exit 2 and no PDF anywhere.
TEST_F(CliReport, RefusesOutputsItCannotWrite) {
  const QString good = Write("good.dat", DatasetOf(kRowKR71700));
  Write("plain-file", {'x'});
  const struct {
    QStringList Arguments;
    const char* Message;
  } cases[] = {
      {{good, "--out-dir", Path("nowhere")}, "cannot be written"},
      {{good, "--out-dir", Path("plain-file")}, "cannot be written"},
      {{good, "-o", Path("nowhere/x.pdf")}, "cannot be written"},
      {{good, good, "--combine", "-o", Path("nowhere/all.pdf")}, "cannot be written"},
      {{good, good, "--combine"}, "--combine needs -o"},
      {{good, good, "-o", Path("x.pdf")}, "--out-dir or --combine"},
      {{good, "--jobs", "0"}, "--jobs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    const TRun run = Report(c.Arguments);
    EXPECT_EQ(run.ExitCode, kError);
    EXPECT_TRUE(run.Err.contains(c.Message)) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty());
  }
  EXPECT_TRUE(Pdfs(QFileInfo(good).path()).isEmpty());
}

}  // namespace
