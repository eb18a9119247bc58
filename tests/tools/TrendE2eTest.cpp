// The diagnosis window's trend and recording against the simulated
// transmitter: what the chart, the history and the CSV file hold equals what
// the simulator was told to measure, through a sensor break, a pause of the
// view, a file that cannot be written and a device that stops answering.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtCharts/QDateTimeAxis>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>

#include "FileDialogs.h"
#include "SimProcess.h"
#include "ToolStrings.h"
#include "Tools.h"
#include "ToolsTestEnv.h"
#include "TrendChart.h"

namespace {

struct TCsvRow {
  QStringList f;
  QString operator[](const char* column) const;
  static QStringList header;
};
QStringList TCsvRow::header;
QString TCsvRow::operator[](const char* column) const { return f.value(header.indexOf(column)); }

// The file's data lines as fields (no field of these files needs quotes).
std::vector<TCsvRow> ReadCsv(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  EXPECT_TRUE(lines.last().isEmpty());  // every line complete
  lines.removeLast();
  if (lines.isEmpty()) return {};
  TCsvRow::header = lines.takeFirst().split(',');
  std::vector<TCsvRow> rows;
  for (const QString& l : lines) {
    rows.push_back({l.split(',')});
    EXPECT_EQ(rows.back().f.size(), TCsvRow::header.size()) << l.toStdString();
  }
  return rows;
}

class TrendE2eTest : public ::testing::Test {
 protected:
  void Start(const QStringList& args) {
    ASSERT_TRUE(sim.start(args)) << sim.error().toStdString();
    forms = std::make_unique<TLastingForms>(sim.portPath());
    SetFileDialogHook([this](FileDialogKind kind, const TFileDialog& d) {
      EXPECT_EQ(kind, FileDialogKind::Save);
      proposed = d.FileName;
      return chosen;
    });
    ASSERT_TRUE(PrepareDiagnosis(*forms->diag, kRowKR71300));
    forms->diag->show();
    ASSERT_TRUE(WaitUntil([&] { return forms->diag->recordButton->isEnabled(); }));
  }
  void TearDown() override {
    SetFileDialogHook(nullptr);
    if (forms && forms->diag->isVisible()) forms->diag->reject();
    forms.reset();
  }
  TFormDiag& Diag() { return *forms->diag; }
  int Lines() const { return static_cast<int>(ReadCsv(chosen).size()); }

  SimProcess sim;
  std::unique_ptr<TLastingForms> forms;
  QTemporaryDir dir;
  QString chosen;
  QString proposed;
};

TEST_F(TrendE2eTest, ChartHistoryAndFileHoldTheSimulatedValuesThroughASensorBreak) {
  Start({"--model", "KR71300", "--primary", "50", "--output", "1", "--set", "5207=3", "--tag",
         "TT-7", "--serial", "20240017"});
  TFormDiag& d = Diag();
  chosen = dir.filePath("trend.csv");
  const QSize size = d.size();
  d.recordButton->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_EQ(d.size(), size);
  EXPECT_TRUE(proposed.startsWith("KR71300_TT-7_")) << proposed.toStdString();
  EXPECT_TRUE(proposed.endsWith(".csv"));
  ASSERT_TRUE(d.Recording());
  EXPECT_TRUE(d.stopButton->isVisible());
  EXPECT_FALSE(d.recordButton->isVisible());
  ASSERT_TRUE(WaitUntil([&] { return Lines() >= 3; }));

  // Sensor break: status bits 1-2 with the output held at 20 mA.
  ASSERT_TRUE(sim.control("status 0x4006"));
  ASSERT_TRUE(WaitUntil([&] {
    const auto rows = ReadCsv(chosen);
    return !rows.empty() && rows.back()["status"] == "0x4006";
  }));
  ASSERT_TRUE(sim.control("status 0\nprimary 61.5"));
  ASSERT_TRUE(WaitUntil([&] {
    const auto rows = ReadCsv(chosen);
    return !rows.empty() && rows.back()["primary"] == "61.5";
  }));
  EXPECT_TRUE(d.recordLabel->text().contains("trend.csv")) << d.recordLabel->text().toStdString();
  EXPECT_TRUE(d.recordLabel->text().contains(QString::number(d.Recorder.Lines())));
  d.stopButton->click();
  EXPECT_FALSE(d.Recording());
  EXPECT_TRUE(d.recordLabel->text().isEmpty());

  const auto rows = ReadCsv(chosen);
  ASSERT_GE(rows.size(), 5u);
  int normal = 0, broken = 0, raised = 0;
  for (const TCsvRow& r : rows) {
    SCOPED_TRACE(r.f.join(',').toStdString());
    EXPECT_EQ(r["model"], "KR71300");
    EXPECT_EQ(r["serial"], "20240017");
    EXPECT_EQ(r["tag"], "TT-7");
    EXPECT_EQ(r["primary_unit"], QString::fromUtf8("°C"));
    EXPECT_EQ(r["output_unit"], "mA");
    EXPECT_EQ(r["message"], "");
    if (r["status"] == "0x4006") {
      ++broken;
      EXPECT_EQ(r["error"], "1");
      EXPECT_EQ(r["output"], "20");  // error mode 3 of 4-20 mA
    } else {
      EXPECT_EQ(r["status"], "0x0000");
      EXPECT_EQ(r["error"], "0");
      if (r["primary"] == "50") {
        ++normal;
        EXPECT_EQ(r["output"], "12");
        EXPECT_EQ(r["output_percent"], "50");
      } else {
        ++raised;
        EXPECT_EQ(r["primary"], "61.5");
        EXPECT_NEAR(r["output"].toDouble(), 4 + 16 * 0.615, 1e-4);
      }
    }
  }
  EXPECT_GE(normal, 3);
  EXPECT_GE(broken, 1);
  EXPECT_GE(raised, 1);
  EXPECT_EQ(rows.front()["seconds"], "0.000");

  // The history and the chart saw the same values and the error.
  bool sawError = false;
  for (const TTrendPoint& p : d.History.Tail()) {
    EXPECT_FALSE(p.Gap);
    EXPECT_TRUE(p.Primary == 50.0 || p.Primary == 61.5) << p.Primary;
    sawError = sawError || (p.Error && p.Output == 20.0);
  }
  EXPECT_TRUE(sawError);
  const QList<QPointF> drawn = d.trendChart->PrimaryPoints();
  ASSERT_FALSE(drawn.isEmpty());
  for (const QPointF& p : drawn) EXPECT_TRUE(p.y() == 50.0 || p.y() == 61.5) << p.y();
  EXPECT_GE(d.trendChart->ErrorColumns(), 1);
  EXPECT_EQ(d.trendChart->GapColumns(), 0);

  // Recording has ended; polling goes on.
  const size_t polls = d.History.Polls();
  ASSERT_TRUE(WaitUntil([&] { return d.History.Polls() > polls + 1; }));
  EXPECT_EQ(static_cast<size_t>(ReadCsv(chosen).size()), rows.size());
  EXPECT_TRUE(forms->messages.empty());
}

TEST_F(TrendE2eTest, PausedViewStandsStillWhilePollingGoesOn) {
  Start({"--model", "KR71300", "--primary", "40", "--output", "1"});
  TFormDiag& d = Diag();
  ASSERT_TRUE(WaitUntil([&] { return d.History.Polls() >= 2; }));
  d.trendWindowBox->setCurrentIndex(static_cast<int>(TTrendHistory::TWindow::Minute));
  EXPECT_EQ(d.trendChart->TimeAxis()->min().secsTo(d.trendChart->TimeAxis()->max()), 60);

  d.pauseButton->click();
  ASSERT_TRUE(d.pauseButton->isChecked());
  const QList<QPointF> frozen = d.trendChart->PrimaryPoints();
  const QDateTime frozenEnd = d.trendChart->TimeAxis()->max();
  const size_t polls = d.History.Polls();
  ASSERT_TRUE(sim.control("primary 45"));
  ASSERT_TRUE(WaitUntil([&] { return d.History.Tail().back().Primary == 45.0; }));
  EXPECT_GT(d.History.Polls(), polls);
  EXPECT_EQ(d.trendChart->PrimaryPoints(), frozen);
  EXPECT_EQ(d.trendChart->TimeAxis()->max(), frozenEnd);

  d.pauseButton->click();
  EXPECT_FALSE(d.pauseButton->isChecked());
  EXPECT_GT(d.trendChart->TimeAxis()->max(), frozenEnd);
  EXPECT_EQ(d.trendChart->PrimaryPoints().last().y(), 45.0);
}

TEST_F(TrendE2eTest, UnwritableFileGivesAMessageAndPollingGoesOn) {
  Start({"--model", "KR71300", "--primary", "40", "--output", "1"});
  TFormDiag& d = Diag();
  DiagStrings().Translate("en_EN");
  const QString expected = DiagStrings()["rsaufzeichnungfehler"].section('\n', 0, 0);
  for (const QString& path : {dir.filePath("missing/trend.csv"), QStringLiteral("/dev/full")}) {
    SCOPED_TRACE(path.toStdString());
    if (!QFile::exists(path) && path.startsWith("/dev")) continue;
    forms->messages.clear();
    chosen = path;
    d.recordButton->click();
    EXPECT_FALSE(d.Recording());
    ASSERT_EQ(forms->messages.size(), 1u);
    EXPECT_TRUE(forms->messages[0].Text.startsWith(expected)) << forms->messages[0].Text.toStdString();
    EXPECT_TRUE(d.recordButton->isVisible());
  }
  const size_t polls = d.History.Polls();
  ASSERT_TRUE(WaitUntil([&] { return d.History.Polls() > polls + 1; }));
  EXPECT_TRUE(d.isVisible());
}

// The disk fills while recording: the file-size limit of this process stands
// in for it (writes beyond it fail with EFBIG instead of a signal).
TEST_F(TrendE2eTest, FullDiskWhileRecordingStopsTheRecordingNotThePolling) {
  Start({"--model", "KR71300", "--primary", "40", "--output", "1"});
  TFormDiag& d = Diag();
  chosen = dir.filePath("full.csv");
  d.recordButton->click();
  ASSERT_TRUE(d.Recording());
  ASSERT_TRUE(WaitUntil([&] { return d.Recorder.Lines() >= 2; }));

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit full = old;
  full.rlim_cur = static_cast<rlim_t>(QFileInfo(chosen).size() + 10);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  const bool stopped = WaitUntil([&] { return !d.Recording(); });
  const qint64 lines = d.Recorder.Lines();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  ASSERT_TRUE(stopped);

  ASSERT_TRUE(WaitUntil([&] { return forms->messages.size() == 1; }));
  EXPECT_TRUE(forms->messages[0].Text.startsWith(DiagStrings()["rsaufzeichnungfehler"].section('\n', 0, 0)))
      << forms->messages[0].Text.toStdString();
  EXPECT_FALSE(d.stopButton->isVisible());
  EXPECT_TRUE(d.recordButton->isVisible());
  // Only complete lines in the file; polling goes on without it.
  EXPECT_EQ(static_cast<qint64>(ReadCsv(chosen).size()), lines);
  const size_t polls = d.History.Polls();
  ASSERT_TRUE(WaitUntil([&] { return d.History.Polls() > polls + 1; }));
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(static_cast<qint64>(ReadCsv(chosen).size()), lines);
}

TEST_F(TrendE2eTest, DeviceThatStopsAnsweringLeavesErrorLinesAndAGap) {
  Start({"--model", "KR71300", "--primary", "40", "--output", "1"});
  TFormDiag& d = Diag();
  chosen = dir.filePath("gone.csv");
  d.recordButton->click();
  ASSERT_TRUE(d.Recording());
  ASSERT_TRUE(WaitUntil([&] { return Lines() >= 2; }));
  ASSERT_TRUE(sim.control("silent on"));
  // As before: the window says so and closes; the file is complete.
  ASSERT_TRUE(WaitUntil([&] { return !d.isVisible(); }));
  ASSERT_EQ(forms->messages.size(), 1u);
  EXPECT_EQ(forms->messages[0].Text, DiagStrings()["rsfehlercom"]);
  EXPECT_FALSE(d.Recording());

  const auto rows = ReadCsv(chosen);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows.front()["primary"], "40");
  EXPECT_EQ(rows.back()["message"], "no communication");
  int failed = 0;
  for (const TCsvRow& r : rows) {
    if (r["message"].isEmpty()) continue;
    ++failed;
    for (const char* c : {"primary", "primary_unit", "output", "output_unit", "output_percent",
                          "error", "status"})
      EXPECT_EQ(r[c], "") << c;
  }
  EXPECT_GE(failed, 2);  // the unanswered poll and the failed identification
  EXPECT_TRUE(d.History.Tail().back().Gap);
  EXPECT_GE(d.trendChart->GapColumns(), 1);
}

}  // namespace
