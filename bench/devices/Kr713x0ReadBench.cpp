// Measures a complete device read of the KR71300 window: "Aus dem Gerät
// laden" until the last answer of the read chain is in the record, that is
// the presence check (4 transactions) and the read chain (10 transactions),
// over a pseudo-terminal against vestrin-sim --paced.
//
// Floor: every request and answer byte at 12 bits per character (1.25 ms at
// 9600 baud) plus the 25 ms end-of-frame gap after each of the 14 answers.
//
//   bench_devices_read [--count N] [--sim PATH]
//
// Prints median, mean and the ratio median / floor; the target is a ratio of
// at most 1.15. Exit code 0 when it is met, 1 when not, 2 when the simulator
// or the port cannot be used.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "BenchSim.h"
#include "AboutForm.h"
#include "CoreForm.h"
#include "DialogForm.h"
#include "FormDiag.h"
#include "Forms.h"
#include "Kr713x0Form.h"
#include "Kr713x0Transfer.h"
#include "Messages.h"
#include "ModbusForm.h"
#include "ModbusMaster.h"
#include "PDFExportForm.h"
#include "PopupForm.h"
#include "ProgramState.h"
#include "TaggedTimer.h"

namespace {

constexpr double kMsPerByte = 1.25;  // 12 bits per character at 9600 baud
constexpr double kTarget = 1.15;
constexpr int kRequestBytes = 8;  // every request here: address, function, 4 data, CRC

// Answer bytes of a function-3 read of `count` registers.
constexpr int ReadAnswer(int count) { return 5 + 2 * count; }

// The floor of the whole read; without the request bytes when
// `requests` is false.
double FloorMs(bool requests) {
  // Presence check: 3000/2, 3028/1, write 5001 (8-byte echo), 22/1.
  std::vector<int> answers = {ReadAnswer(2), ReadAnswer(1), 8, ReadAnswer(1)};
  for (const TKr713x0ReadStep& step : Kr713x0ReadChain()) answers.push_back(ReadAnswer(step.Count));
  double ms = 0;
  for (int a : answers)
    ms += ((requests ? kRequestBytes : 0) + a) * kMsPerByte + TModbusMaster::kFrameGapMs;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setOrganizationName("OEM");
  QApplication::setApplicationName("VESTRIN-bench");
  const auto [count, simPath] = ParseBenchArgs(app.arguments(), 10);

  QTemporaryDir dir;
  QProcess sim;
  const QString port = StartPacedSimulator(sim, simPath, dir.filePath("tty"), "bench_devices_read");
  if (port.isEmpty()) return 2;

  // The lasting windows as the program creates them, on the simulator's port
  // and with settings of their own.
  QSettings(QStringLiteral("OEM"), QStringLiteral("VESTRIN-bench")).clear();
  qputenv("VESTRIN_PORT", port.toLocal8Bit());
  auto* core = new TCoreForm;
  core->Timer1->stop();
  core->Timer1->Tag = 0;
  auto* modbus = new TModbusForm(core);
  auto* popup = new TPopupForm(core);
  new TDialogForm(core);
  new TFormDiag(core);
  new TAboutForm(core);
  new TPDFExportForm(core);
  State().ShowStartInfo = false;
  SetMessageHook([](const QString& text, QMessageBox::Icon) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  });
  if (modbus->PortName != port) {
    std::fprintf(stderr, "bench_devices_read: port %s not taken\n", qPrintable(port));
    return 2;
  }
  State().SelectedDevice = 3;
  auto* form = new TKR71300Form(core);
  form->DevTimerTimer();

  const double floor = FloorMs(true);
  std::vector<double> ms;
  for (int i = 0; i <= count; ++i) {  // the first read warms up
    QElapsedTimer t;
    t.start();
    form->DeviceLoadData();
    while (State().TransferState != 3 && t.elapsed() < 20000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double elapsed = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (State().TransferState != 3) {
      std::fprintf(stderr, "bench_devices_read: read %d did not finish\n", i);
      return 1;
    }
    // Let the polling tick show the record before the next read.
    while (State().TransferState != 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (i > 0) ms.push_back(elapsed);
    popup->hide();
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  const double ratio = median / floor;
  // A pseudo-terminal hands the requests over at once (only the simulator
  // paces its answers), so the stricter measure counts the answers alone.
  const double answerRatio = median / FloorMs(false);
  std::printf("%-18s %6s %9s %9s %9s %7s %12s\n", "read", "count", "floor ms", "median", "mean",
              "ratio", "answer ratio");
  std::printf("%-18s %6d %9.2f %9.2f %9.2f %7.3f %12.3f\n", "KR71300 full read", count, floor,
              median, mean, ratio, answerRatio);
  std::printf("target: ratio <= %.2f: %s\n", kTarget, ratio <= kTarget ? "met" : "NOT met");

  State().FileModified = false;
  delete form;
  delete core;
  QSettings(QStringLiteral("OEM"), QStringLiteral("VESTRIN-bench")).clear();
  sim.terminate();
  sim.waitForFinished(5000);
  return ratio <= kTarget ? 0 : 1;
}
