// Measures a complete save into a K38R72100 with the download of sensor set 2
// (type B on a device that holds set 1): presence check, tag, settings, time
// stamp, 8212, the read of 5100 and the download, over a pseudo-terminal
// against vestrin-sim --paced. Between two measured saves an unmeasured save
// with type J puts set 1 back, so every measured save downloads set 2.
// With VerifyAfterWrite on (the default) a save ends with the read back of
// the device that checks it, and the floor includes that read's answers.
//
// Floor: what the answers need on a real line, every answer byte at 12 bits
// per character (1.25 ms at 9600 baud) plus 3.5 character times per answer;
// the answers to the download functions 0x65 / 0x66 have no length the master
// relies on, so theirs is the master's 25 ms frame gap instead.
// The requests (most of the 4 KB of the set) reach the simulator at once on
// a pseudo-terminal; their line time is printed for reference.
//
//   bench_devices_write_set [--count N] [--sim PATH]
//
// Exit code 0 when the median is within 1.10 of the floor, 1 when not, 2 when
// the simulator or the port cannot be used.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "BenchSim.h"
#include "CoreForm.h"
#include "K38r72100Form.h"
#include "K38r72100Transfer.h"
#include "Messages.h"
#include "ModbusForm.h"
#include "ModbusMaster.h"
#include "PopupForm.h"
#include "Program.h"
#include "ProgramState.h"
#include "SensorSetDownload.h"
#include "TaggedTimer.h"

namespace {

constexpr double kMsPerByte = 1.25;
constexpr double kGapMs = 3.5 * kMsPerByte;
constexpr double kTarget = 1.10;
constexpr int kTypeB = 8;   // sensor row needing set 2
constexpr int kTypeJ = 12;  // sensor row needing set 1

QString StartSimulator(QProcess& sim, const QString& simPath, const QString& link) {
  sim.setProgram(simPath);
  sim.setArguments({"--model", "K38R72100", "--paced", "--write-enable", "open", "--held-set", "1",
                    "--link", link});
  sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  sim.start(QIODevice::ReadOnly);
  QByteArray out;
  QElapsedTimer wait;
  wait.start();
  while (!out.contains('\n') && wait.elapsed() < 20000 && sim.state() != QProcess::NotRunning) {
    sim.waitForReadyRead(200);
    out += sim.readAllStandardOutput();
  }
  return out.contains('\n') ? QString::fromLocal8Bit(out.left(out.indexOf('\n'))) : QString();
}

// Answer and request bytes of one save with the set-2 download.
struct Traffic {
  int answerBytes = 0, answers = 0, requestBytes = 0;
  int gapAnswers = 0;  // answers that end by the frame gap
};
Traffic SaveTraffic(bool verified) {
  Traffic t;
  auto add = [&](int request, int answer) {
    t.requestBytes += request;
    t.answerBytes += answer;
    ++t.answers;
  };
  // Presence check: 3000/2, 3028/1, 5001 := 0xFFFF, 22/1.
  add(8, 9);
  add(8, 7);
  add(8, 8);
  add(8, 7);
  add(9 + 16, 8);                                          // tag
  add(9 + 12, 8);                                          // 5100 block
  add(9 + 8, 8);                                           // 5107 block
  for (int i = 0; i < 4; ++i) add(i == 2 ? 9 + 4 : 8, 8);  // 5200, 5207, stamp, 8212
  add(8, 7);                                               // read 5100
  TSensorSetDownload d;
  d.Load(LoadSensorSetResource(2));
  add(8, 8);  // 8001 := enable
  add(6, 6);  // prepare
  for (size_t i = 0; i < d.SentBlocks().size(); ++i) add(4 + 4 + 128, 8);
  t.gapAnswers = 1 + static_cast<int>(d.SentBlocks().size());
  add(8, 8);  // 8001 := 0
  if (verified) {
    // The read chain: 3002/10, 3028/2, 5100/11, 5200/1, 5206/2, 5150/8.
    for (int registers : {10, 2, 11, 1, 2, 8}) add(8, 5 + 2 * registers);
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setOrganizationName("OEM");
  QApplication::setApplicationName("VESTRIN-bench");
  const auto [count, simPath] = ParseBenchArgs(app.arguments(), 5);

  QTemporaryDir dir;
  QProcess sim;
  const QString port = StartSimulator(sim, simPath, dir.filePath("tty"));
  if (port.isEmpty()) {
    std::fprintf(stderr, "bench_devices_write_set: %s did not start\n", qPrintable(simPath));
    return 2;
  }
  QSettings(QStringLiteral("OEM"), QStringLiteral("VESTRIN-bench")).clear();
  qputenv("VESTRIN_PORT", port.toLocal8Bit());
  TProgram program;
  program.Core->Timer1->stop();
  program.Core->Timer1->Tag = TSelectionTick::None;
  State().ShowStartInfo = false;
  SetMessageHook([](const QString& text, QMessageBox::Icon) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  });
  if (program.Modbus->PortName != port) return 2;
  State().SelectedDevice = kRowK38R72100;
  auto* form = new TK38R72100Form(program.Session, program, program.Core);
  form->onStartupTick();
  bool done = false, ok = false;
  QObject::connect(form, &TDeviceForm::TransferFinished, [&](bool succeeded) {
    done = true;
    ok = succeeded;
  });

  auto save = [&](int sensorRow) -> double {
    form->sensorList->setCurrentIndex(sensorRow);
    form->onSensorChanged();
    done = false;
    QElapsedTimer t;
    t.start();
    form->writeToDevice();
    while (!done && t.elapsed() < 60000) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    program.ProgressPopup->hide();
    return done && ok ? ms : -1.0;
  };

  std::vector<double> ms;
  for (int i = 0; i <= count; ++i) {
    const double m = save(kTypeB);
    if (m < 0 || save(kTypeJ) < 0) {
      std::fprintf(stderr, "bench_devices_write_set: save %d did not finish\n", i);
      return 1;
    }
    if (i > 0) ms.push_back(m);  // the first save warms up
  }
  std::sort(ms.begin(), ms.end());
  const Traffic t = SaveTraffic(program.Session.VerifyAfterWrite);
  const double floor = t.answerBytes * kMsPerByte + (t.answers - t.gapAnswers) * kGapMs +
                       t.gapAnswers * TModbusMaster::kFrameGapMs;
  const double median = ms[ms.size() / 2];
  const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  std::printf(
      "K38R72100 save with set-2 download%s: %d transactions, %d request bytes, %d answer bytes\n",
      program.Session.VerifyAfterWrite ? " and read back" : "", t.answers, t.requestBytes,
      t.answerBytes);
  std::printf("requests on a real line would add %.0f ms\n", t.requestBytes * kMsPerByte);
  std::printf("%6s %9s %9s %9s %7s\n", "count", "floor ms", "median", "mean", "ratio");
  std::printf("%6d %9.2f %9.2f %9.2f %7.3f\n", count, floor, median, mean, median / floor);
  std::printf("target: ratio <= %.2f: %s\n", kTarget,
              median / floor <= kTarget ? "met" : "NOT met");

  State().FileModified = false;
  delete form;
  QSettings(QStringLiteral("OEM"), QStringLiteral("VESTRIN-bench")).clear();
  sim.terminate();
  sim.waitForFinished(5000);
  return median / floor <= kTarget ? 0 : 1;
}
