// vestrin-cli monitor against vestrin-sim on a pseudo-terminal, as a plant
// technician runs it: the recorded lines hold what the simulated device
// reports (a sensor break included), a device that falls silent leaves lines
// with empty values and the reason, Ctrl+C ends with the file complete, and
// bad input gets a message and an exit code.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>

#include "SimProcess.h"

namespace {

using TRow = QMap<QString, QString>;

// The CSV as a reader with defaults sees it: one header line, then a row a line.
std::vector<TRow> ReadCsv(const QString& path, bool* complete = nullptr) {
  QFile f(path);
  std::vector<TRow> rows;
  // A file not yet created counts as having no rows, so tests can poll from the moment the monitor
  // starts. `complete` is then left as the caller set it.
  if (!f.open(QIODevice::ReadOnly)) return rows;
  const QString text = QString::fromUtf8(f.readAll());
  // A last line cut off in mid-write has no newline, which the row count alone would not reveal.
  if (complete) *complete = text.endsWith('\n');
  QStringList lines = text.split('\n', Qt::SkipEmptyParts);
  if (lines.isEmpty()) return rows;
  const QStringList header = lines.takeFirst().split(',');
  for (const QString& line : lines) {
    const QStringList fields = line.split(',');
    TRow row;
    // value(i) gives an empty string past the end, where an index would be out of range: a line
    // read while the monitor is still writing it can be short.
    for (int i = 0; i < header.size(); ++i) row[header[i]] = fields.value(i);
    // Keeps the true field count, as short lines are padded above and surplus fields dropped. The
    // key shares the map with the column names.
    row["#fields"] = QString::number(fields.size());
    rows.push_back(row);
  }
  return rows;
}

// The condition is tried before the deadline is looked at, so it runs at least once, and one that
// already holds returns without sleeping. A slow condition is not interrupted.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
  return true;
}

// Start has to come before Monitor, which takes the port from the running simulator. Each test
// ends its monitor itself, by Interrupt or by waiting; TearDown catches those left over after a
// failed assertion.
class CliMonitor : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  void TearDown() override {
    // The monitor goes before the simulator, so that it is not left polling a device that has
    // vanished.
    if (monitor.state() != QProcess::NotRunning) {
      monitor.kill();
      monitor.waitForFinished();
    }
    if (sim.isRunning()) EXPECT_TRUE(sim.stop());
  }
  void Start(const QStringList& args) { ASSERT_TRUE(sim.start(args)) << sim.error().toStdString(); }
  void Monitor(const QStringList& args) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("LANGUAGE", "en");
    // A port set in the developer's environment must not reach the child; the simulator's port
    // comes from --port alone.
    e.remove("VESTRIN_PORT");
    monitor.setProcessEnvironment(e);
    // One QProcess serves several runs in a test, so the previous run must have ended before this
    // call.
    monitor.start(QStringLiteral(VESTRIN_CLI),
                  QStringList{"monitor", "--port", sim.portPath(), "--interval", "0.2"} + args);
    ASSERT_TRUE(monitor.waitForStarted());
  }
  // Ctrl+C, and the exit code.
  int Interrupt() {
    ::kill(static_cast<pid_t>(monitor.processId()), SIGINT);
    EXPECT_TRUE(monitor.waitForFinished(20000));
    // A program that lets SIGINT kill it does not exit normally and gives -1, so an expected 0
    // also proves that the signal was handled.
    return monitor.exitStatus() == QProcess::NormalExit ? monitor.exitCode() : -1;
  }
  QString Csv() const { return dir.filePath("loop.csv"); }
  // Reads the whole file anew on each call, which is what lets WaitUntil see it grow. Without rows
  // the map is empty and any column reads as an empty string.
  TRow Last() const {
    const auto rows = ReadCsv(Csv());
    return rows.empty() ? TRow{} : rows.back();
  }

  SimProcess sim;
  QProcess monitor;
  QTemporaryDir dir;
};

TEST_F(CliMonitor, RecordsTheSimulatedValuesThroughASensorBreakUntilCtrlC) {
  Start({"--model", "KR71300", "--primary", "50", "--output", "1", "--set", "5207=3", "--tag",
         "TT-7", "--serial", "20240017"});
  Monitor({"--csv", Csv()});
  ASSERT_TRUE(WaitUntil([&] { return ReadCsv(Csv()).size() >= 3; }));
  ASSERT_TRUE(sim.control("status 0x4006"));  // sensor break, output held at 20 mA
  ASSERT_TRUE(WaitUntil([&] { return Last()["status"] == "0x4006"; }));
  ASSERT_TRUE(sim.control("status 0\nprimary 61.5"));
  ASSERT_TRUE(WaitUntil([&] { return Last()["primary"] == "61.5"; }));
  EXPECT_EQ(Interrupt(), 0);

  bool complete = false;
  const auto rows = ReadCsv(Csv(), &complete);
  EXPECT_TRUE(complete);
  // Three rows before the break, at least one during it and one after: 3 + 1 + 1 = 5.
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(rows.front()["seconds"], "0.000");
  int normal = 0, broken = 0, raised = 0;
  for (const TRow& r : rows) {
    SCOPED_TRACE(QStringList(r.values()).join(',').toStdString());
    EXPECT_EQ(r["#fields"], "13");
    EXPECT_EQ(r["model"], "KR71300");
    EXPECT_EQ(r["serial"], "20240017");
    EXPECT_EQ(r["tag"], "TT-7");
    EXPECT_EQ(r["message"], "");
    // Status is tested first because a row recorded during the break may still carry the primary
    // value 50 and must not count as normal.
    if (r["status"] == "0x4006") {
      ++broken;
      EXPECT_EQ(r["error"], "1");
      EXPECT_EQ(r["output"], "20");
    } else if (r["primary"] == "50") {
      ++normal;
      // The middle of a 4 ... 20 mA loop: 4 + 16 / 2 = 12.
      EXPECT_EQ(r["output"], "12");
      EXPECT_EQ(r["output_unit"], "mA");
    } else {
      ++raised;
      // Whatever is neither broken nor at 50 must be the new value, so a stray reading in between
      // fails here.
      EXPECT_EQ(r["primary"], "61.5");
    }
  }
  // Lower bounds only, since the number of rows in each phase depends on timing.
  EXPECT_GE(normal, 2);
  EXPECT_GE(broken, 1);
  EXPECT_GE(raised, 1);
  EXPECT_TRUE(monitor.readAllStandardOutput().isEmpty());  // the lines went into the file
}

TEST_F(CliMonitor, ADeviceThatFallsSilentLeavesLinesWithoutValuesAndComesBack) {
  Start({"--model", "KR71100"});
  Monitor({"--csv", Csv()});
  ASSERT_TRUE(WaitUntil([&] { return ReadCsv(Csv()).size() >= 2; }));
  ASSERT_TRUE(sim.control("silent on"));
  ASSERT_TRUE(WaitUntil([&] { return !Last()["message"].isEmpty(); }));
  ASSERT_TRUE(sim.control("silent off"));
  // An empty message alone is not enough: it would also hold with no row at all, or for a line
  // still being written. A primary value shows that the device answered.
  ASSERT_TRUE(WaitUntil([&] { return Last()["message"].isEmpty() && !Last()["primary"].isEmpty(); }));
  EXPECT_EQ(Interrupt(), 0);
  int failed = 0;
  for (const TRow& r : ReadCsv(Csv())) {
    if (r["message"].isEmpty()) continue;
    ++failed;
    EXPECT_TRUE(r["message"] == "no answer" || r["message"] == "no communication")
        << r["message"].toStdString();
    for (const char* empty : {"primary", "output", "output_percent", "error", "status"})
      EXPECT_EQ(r[empty], "") << empty;  // never a made-up number
  }
  // Without this the loop would pass on a recording that holds no failed row.
  EXPECT_GE(failed, 1);
}

TEST_F(CliMonitor, CountToStandardOutputAndDurationEndByThemselves) {
  Start({"--model", "K38R72100", "--primary", "120"});
  Monitor({"--count", "3"});
  ASSERT_TRUE(monitor.waitForFinished(20000));
  EXPECT_EQ(monitor.exitCode(), 0) << monitor.readAllStandardError().toStdString();
  const QStringList lines = QString::fromUtf8(monitor.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  // The header and the three rows asked for.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].startsWith("model,serial,tag,time,seconds,primary"));
  for (const QString& line : lines.mid(1)) {
    EXPECT_TRUE(line.startsWith("K38R72100,")) << line.toStdString();
    // Field 5 is `primary`, counted from 0 in the header checked above.
    EXPECT_EQ(line.split(',').value(5), "120") << line.toStdString();
  }

  Monitor({"--duration", "1", "--csv", Csv()});
  ASSERT_TRUE(monitor.waitForFinished(20000));
  EXPECT_EQ(monitor.exitCode(), 0);
  // One second at an interval of 0.2 allows about five rows; asking for two leaves room for a slow
  // machine.
  EXPECT_GE(ReadCsv(Csv()).size(), 2u);
}

TEST_F(CliMonitor, BadInputGetsAMessageAndAnExitCode) {
  // Silent from the start, so the last case gets no answer at all; the first three are refused for
  // their arguments, with 2 instead of 4.
  Start({"--model", "KR71300", "--silent"});
  struct {
    QStringList Args;
    int Code;
    const char* Message;
  } cases[] = {
      {{"--count", "0"}, 2, "--count needs a number within its range"},
      {{"--interval", "fast"}, 2, "--interval needs a number within its range"},
      {{"--duration", "5", "--count", "3"}, 2, "--duration and --count exclude each other"},
      {{"--count", "2"}, 4, ""},  // a silent device: no usable answer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    Monitor(c.Args);
    ASSERT_TRUE(monitor.waitForFinished(30000));
    EXPECT_EQ(monitor.exitCode(), c.Code);
    // Not even the header line may appear when no recording came about.
    EXPECT_TRUE(monitor.readAllStandardOutput().isEmpty());
    // Every text contains the empty string, so the silent case is judged by its exit code and
    // empty output only.
    EXPECT_TRUE(QString::fromUtf8(monitor.readAllStandardError()).contains(c.Message));
  }
  // The device must answer again, or the next run could end with 4 for the silence before the
  // unwritable path matters.
  ASSERT_TRUE(sim.control("silent off"));
  Monitor({"--count", "2", "--csv", dir.filePath("no/such/folder/loop.csv")});
  ASSERT_TRUE(monitor.waitForFinished(30000));
  EXPECT_EQ(monitor.exitCode(), 2);
  EXPECT_TRUE(QString::fromUtf8(monitor.readAllStandardError()).contains("The recording cannot be written"));
}

}  // namespace
