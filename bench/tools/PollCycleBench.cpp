// The diagnosis window's polling against vestrin-sim --paced (a KR71300, the
// line paced like 9600 baud), without and with recording to a CSV file:
// the interval between two complete polling cycles as the window sees them
// (a cycle is three transactions; the window starts one every 500 ms), and
// the cycle itself, from the timer tick that sends the first request to the
// values of the last answer in the history (and the file).
// Blocks of --count cycles alternate (without, with, without, with) so a slow
// phase of the machine hits both alike.
//
//   bench_tools_poll_cycle [--count N] [--sim PATH]
//
// Prints median, mean and maximum interval of each. Recording must add no
// measurable delay: exit code 0 when the medians differ by less than 1 ms,
// 1 when not, 2 when the simulator or the window cannot be used.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "BenchSim.h"
#include "CoreForm.h"
#include "DeviceTable.h"
#include "FileDialogs.h"
#include "FormDiag.h"
#include "Messages.h"
#include "Program.h"
#include "ProgramState.h"
#include "TaggedTimer.h"
#include "Tools.h"

namespace {

constexpr double kTargetMs = 1.0;

struct TSeries {
  const char* name;
  std::vector<double> ms;     // intervals
  std::vector<double> cycle;  // tick to values
};

QElapsedTimer lastTick;  // restarted by every tick of the diagnosis timer

// Waits for `cycles` more complete polling cycles and adds the intervals.
bool Measure(TFormDiag& diag, int cycles, TSeries& series) {
  std::vector<double>& out = series.ms;
  size_t seen = diag.History.Polls();
  QElapsedTimer t, guard;
  guard.start();
  bool started = false;
  for (int n = 0; n <= cycles && guard.elapsed() < 60000;) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (diag.History.Polls() == seen) continue;
    seen = diag.History.Polls();
    if (diag.History.Tail().back().Gap) {
      std::fprintf(stderr, "bench_tools_poll_cycle: a poll failed\n");
      return false;
    }
    if (started) out.push_back(t.nsecsElapsed() / 1e6);
    series.cycle.push_back(lastTick.nsecsElapsed() / 1e6);
    t.start();
    started = true;
    ++n;
  }
  return guard.elapsed() < 60000;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setOrganizationName("OEM");
  QApplication::setApplicationName("VESTRIN-bench");
  const auto [count, simPath] = ParseBenchArgs(app.arguments(), 20);

  QTemporaryDir dir;
  QProcess sim;
  const QString port = StartPacedSimulator(sim, simPath, dir.filePath("tty"), "bench_tools_poll_cycle");
  if (port.isEmpty()) return 2;

  QSettings(QStringLiteral("OEM"), QStringLiteral("VESTRIN-bench")).clear();
  qputenv("VESTRIN_PORT", port.toLocal8Bit());
  TProgram program;
  program.Core->Timer1->stop();
  program.Core->Timer1->Tag = TSelectionTick::None;
  State().ShowStartInfo = false;
  SetMessageHook([](const QString& text, QMessageBox::Icon) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  });
  const QString csv = dir.filePath("poll.csv");
  SetFileDialogHook([&](FileDialogKind, const TFileDialog&) { return csv; });

  TFormDiag& diag = *program.Diagnosis;
  if (!PrepareDiagnosis(diag, kRowKR71300)) return 2;
  diag.show();
  QElapsedTimer wait;
  wait.start();
  while (!diag.recordButton->isEnabled() && wait.elapsed() < 20000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (!diag.recordButton->isEnabled()) {
    std::fprintf(stderr, "bench_tools_poll_cycle: the window did not start polling\n");
    return 2;
  }

  QObject::connect(diag.DiagTimer, &QTimer::timeout, [] { lastTick.start(); });
  TSeries plain{"without recording", {}, {}}, recording{"with recording", {}, {}};
  for (int block = 0; block < 4; ++block) {
    const bool rec = block % 2 == 1;
    if (rec) diag.recordButton->click();
    if (rec && !diag.Recording()) return 2;
    if (!Measure(diag, count, rec ? recording : plain)) return 2;
    if (rec) diag.stopButton->click();
  }

  std::printf("diagnosis polling of a KR71300 (3 transactions per cycle, 500 ms tick)\n");
  std::printf("%-18s %6s %10s %10s %10s %14s\n", "", "cycles", "median ms", "mean ms", "max ms",
              "cycle median");
  double medians[2] = {};
  int i = 0;
  for (TSeries* s : {&plain, &recording}) {
    std::vector<double>& ms = s->ms;
    std::sort(ms.begin(), ms.end());
    medians[i++] = ms[ms.size() / 2];
    std::sort(s->cycle.begin(), s->cycle.end());
    std::printf("%-18s %6zu %10.2f %10.2f %10.2f %14.2f\n", s->name, ms.size(), ms[ms.size() / 2],
                std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size()),
                ms.back(), s->cycle[s->cycle.size() / 2]);
  }
  const double diff = medians[1] - medians[0];
  std::printf("recording adds %.2f ms to the median interval (target < %.0f ms): %s\n", diff,
              kTargetMs, std::abs(diff) < kTargetMs ? "met" : "NOT met");

  diag.reject();
  SetFileDialogHook(nullptr);
  QSettings(QStringLiteral("OEM"), QStringLiteral("VESTRIN-bench")).clear();
  sim.terminate();
  sim.waitForFinished(5000);
  return std::abs(diff) < kTargetMs ? 0 : 1;
}
