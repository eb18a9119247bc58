// Measures a complete device read of the KR71300 window: "Aus dem Gerät
// laden" until the last answer of the read chain is in the record, that is
// the presence check (4 transactions) and the read chain (10 transactions),
// over a pseudo-terminal against vestrin-sim --paced. Both end-of-answer
// rules run in the same process, read by read in turn: answers that end by
// their length and CRC, and the 25 ms frame gap for every answer
// (FrameGapOnly).
//
// Floor: what a standard master on a real line needs, every answer byte at 12
// bits per character (1.25 ms at 9600 baud) plus 3.5 character times
// (4.4 ms) per answer. The requests are not counted: a pseudo-terminal hands
// them over at once, only the simulator paces its answers.
//
//   bench_devices_read [--count N] [--sim PATH]
//
// Prints median, mean and the ratio median / floor of each rule; the target is
// a ratio of at most 1.10 for the length rule. Exit code 0 when it is met, 1
// when not, 2 when the simulator or the port cannot be used.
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
#include "Kr713x0Form.h"
#include "Program.h"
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
// The standard's end of frame: 3.5 character times (4.375 ms).
constexpr double kGapMs = 3.5 * kMsPerByte;
constexpr double kTarget = 1.10;

// Answer bytes of a function-3 read of `count` registers.
constexpr int ReadAnswer(int count) { return 5 + 2 * count; }

// The answers of the whole read, in bytes.
std::vector<int> Answers() {
  // Presence check: 3000/2, 3028/1, write 5001 (8-byte echo), 22/1.
  std::vector<int> answers = {ReadAnswer(2), ReadAnswer(1), 8, ReadAnswer(1)};
  for (const TKr713x0ReadStep& step : Kr713x0ReadChain()) answers.push_back(ReadAnswer(step.Count));
  return answers;
}

// The floor of the whole read with `gapMs` after each answer.
double FloorMs(double gapMs) {
  double ms = 0;
  for (int a : Answers()) ms += a * kMsPerByte + gapMs;
  return ms;
}

struct Rule {
  const char* name;
  bool gapOnly;
  std::vector<double> ms;
};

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
  TProgram program;
  TCoreForm* core = program.Core;
  core->Timer1->stop();
  core->Timer1->Tag = TSelectionTick::None;
  TModbusForm* modbus = program.Modbus;
  State().ShowStartInfo = false;
  SetMessageHook([](const QString& text, QMessageBox::Icon) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  });
  if (modbus->PortName != port) {
    std::fprintf(stderr, "bench_devices_read: port %s not taken\n", qPrintable(port));
    return 2;
  }
  State().SelectedDevice = 3;
  auto* form = new TKR71300Form(program.Session, program, core);
  form->onStartupTick();

  Rule rules[] = {{"length and CRC", false, {}}, {"25 ms gap only", true, {}}};
  // Read by read in turn, so that a slow phase of the machine hits both alike;
  // the first read of each rule warms up.
  for (int i = 0; i <= count; ++i) {
    for (Rule& rule : rules) {
      modbus->Master().FrameGapOnly = rule.gapOnly;
      QElapsedTimer t;
      t.start();
      form->readFromDevice();
      while (State().TransferState != TTransferState::ReadFinished && t.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      const double elapsed = static_cast<double>(t.nsecsElapsed()) / 1e6;
      if (State().TransferState != TTransferState::ReadFinished) {
        std::fprintf(stderr, "bench_devices_read: read %d (%s) did not finish\n", i, rule.name);
        return 1;
      }
      // Let the polling tick show the record before the next read.
      while (State().TransferState != TTransferState::Idle) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      if (i > 0) rule.ms.push_back(elapsed);
      program.ProgressPopup->hide();
    }
  }

  const double floor = FloorMs(kGapMs);
  const std::vector<int> answers = Answers();
  std::printf("KR71300 full read: %zu answers, %d answer bytes\n", answers.size(),
              std::accumulate(answers.begin(), answers.end(), 0));
  std::printf("%-16s %6s %9s %9s %9s %7s\n", "end of answer", "count", "floor ms", "median", "mean",
              "ratio");
  double medians[2] = {};
  for (int r = 0; r < 2; ++r) {
    std::vector<double>& ms = rules[r].ms;
    std::sort(ms.begin(), ms.end());
    medians[r] = ms[ms.size() / 2];
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    std::printf("%-16s %6d %9.2f %9.2f %9.2f %7.3f\n", rules[r].name, count, floor, medians[r],
                mean, medians[r] / floor);
  }
  const double ratio = medians[0] / floor;
  std::printf("25 ms gap rule against its own floor (%.2f ms): %.3f\n",
              FloorMs(TModbusMaster::kFrameGapMs),
              medians[1] / FloorMs(TModbusMaster::kFrameGapMs));
  std::printf("length rule saves %.0f %% of the gap rule's time\n",
              100.0 * (1.0 - medians[0] / medians[1]));
  std::printf("target: length rule ratio <= %.2f: %s\n", kTarget,
              ratio <= kTarget ? "met" : "NOT met");

  State().FileModified = false;
  delete form;
  QSettings(QStringLiteral("OEM"), QStringLiteral("VESTRIN-bench")).clear();
  sim.terminate();
  sim.waitForFinished(5000);
  return ratio <= kTarget ? 0 : 1;
}
