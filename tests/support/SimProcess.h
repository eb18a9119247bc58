#pragma once
// Test fixture around the vestrin-sim executable: one simulator per instance
// on its own pseudo-terminal inside a private temporary folder, so tests can
// run in parallel. Gives the port path for the code under test, the traffic
// log, register dumps, and run-time changes through the control file.
//
//   SimProcess sim;
//   ASSERT_TRUE(sim.start({"--model", "KR71300", "--status", "0x4000"})) << sim.error();
//   ... open sim.portPath() with the code under test ...
//   EXPECT_TRUE(sim.waitForLog("RX fn=06 reg=8212"));
//   EXPECT_EQ(sim.registers().value(5207), 1);
//   EXPECT_TRUE(sim.control("status 0"));
//
// A simulator that crashes or exits with an error fails the running test.

#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class SimProcess {
 public:
  SimProcess();
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // Starts the simulator with `args` (at least "--model NAME") plus its own
  // --link, --log, --dump and --control in the private folder, and returns once
  // it serves. False (see error()) when it exits or stays silent for timeoutMs.
  bool start(const QStringList& args, int timeoutMs = 20000);
  // SIGTERM and wait. True when the simulator ended with exit code 0. The
  // final dump is then in lastDump().
  bool stop(int timeoutMs = 20000);
  bool isRunning() const;

  // The device a client opens (a symlink to the pseudo-terminal).
  QString portPath() const { return portPath_; }
  QString logPath() const;
  QString dumpPath() const;
  QString controlPath() const;
  // Why start() or the simulator failed, with its error output.
  QString error();

  // The log so far, one entry per line, without the leading time stamp
  // ("RX fn=03 reg=3000 cnt=2 data="). rawLogLines() keeps the time stamps.
  QStringList logLines() const;
  QStringList rawLogLines() const;
  // Only the RX and TX entries: the exchange as the line saw it.
  QStringList traffic() const;
  // Waits until a log entry contains `text`.
  bool waitForLog(const QString& text, int timeoutMs = 20000) const;

  // Asks the running simulator for a fresh dump (SIGUSR1) and returns it; an
  // empty object after timeoutMs.
  QJsonObject dump(int timeoutMs = 20000);
  // The dump file as it is (for example the one written on exit).
  QJsonObject lastDump() const;
  // Register number -> value from a fresh dump.
  QMap<int, int> registers(int timeoutMs = 20000);
  static QMap<int, int> registersOf(const QJsonObject& dump);
  // A single-precision value from two registers, high word first.
  static float toFloat(int highWord, int lowWord);

  // Replaces the control file with `lines` (options such as "status 0x4000"
  // or "silent on", one per line) and waits until the simulator applied them.
  // False when it reports an error in them or does not react.
  bool control(const QString& lines, int timeoutMs = 20000);

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QProcess process_;
  QString portPath_;
  QString error_;
  QByteArray stderr_;
  QString lastControl_;
  bool started_ = false;
  bool finished_ = false;
  bool clean_ = false;
};
