// vestrin-cli against the paced simulator (1.25 ms per byte, a 9600 baud 8E2
// line), each run a whole process as a script starts it:
//   - `read` of every model;
//   - `write` with the check after it of a KR71300, and of a K38R72100 that
//     downloads sensor set 2 (an unmeasured write of a type J sensor puts
//     set 1 back between two measured ones).
// Floor of a run: the process start-up (median of `vestrin-cli --version`)
// plus the line time of the answers the run got, taken from the simulator's
// log: every answer byte at 1.25 ms plus 3.5 character times after each
// answer, except the answers to the download functions 0x65 / 0x66, whose end
// the master learns from its 25 ms frame gap. Goal: median within 1.10 x the
// floor.
//
//   bench_cli_device [--count N] [--sim PATH]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSim.h"

namespace {

constexpr double kMsPerByte = 1.25;
constexpr double kGapMs = 3.5 * kMsPerByte;
constexpr double kFrameGapMs = 25.0;
constexpr double kTarget = 1.10;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Runs vestrin-cli; the wall-clock time in ms, or -1 when it failed.
double RunCli(const QStringList& arguments) {
  QProcess p;
  p.setProgram(QStringLiteral(VESTRIN_CLI));
  p.setArguments(arguments);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer timer;
  timer.start();
  p.start();
  if (!p.waitForFinished(120000)) return -1;
  const double ms = timer.nsecsElapsed() / 1e6;
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? ms : -1;
}

class TPacedSim {
 public:
  TPacedSim(const QString& simPath, const QString& dir, const QStringList& args)
      : log_(dir + "/sim.log") {
    sim_.setProgram(simPath);
    sim_.setArguments(args + QStringList{"--paced", "--link", dir + "/tty", "--log", log_});
    sim_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim_.start(QIODevice::ReadOnly);
    QByteArray out;
    QElapsedTimer wait;
    wait.start();
    while (!out.contains('\n') && wait.elapsed() < 20000 && sim_.state() != QProcess::NotRunning) {
      sim_.waitForReadyRead(200);
      out += sim_.readAllStandardOutput();
    }
    if (out.contains('\n')) port_ = QString::fromLocal8Bit(out.left(out.indexOf('\n')));
  }
  ~TPacedSim() {
    sim_.terminate();
    if (!sim_.waitForFinished(10000)) sim_.kill();
  }
  QString Port() const { return port_; }
  // The log's TX lines so far.
  QStringList Answers() const {
    QFile f(log_);
    QStringList out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.contains(" TX ")) out << QString::fromLatin1(line);
    return out;
  }

 private:
  QProcess sim_;
  QString log_;
  QString port_;
};

// The line time of the answers in `lines` ("812 TX fn=03 data=04 02 02 00 00").
double LineMs(const QStringList& lines) {
  double ms = 0;
  for (const QString& line : lines) {
    const qsizetype data = line.indexOf("data=");
    const int dataBytes =
        data < 0 ? 0 : int(line.mid(data + 5).split(' ', Qt::SkipEmptyParts).size());
    const int bytes = 2 + dataBytes + 2;  // address, function, data, CRC
    const bool gapEnded = line.contains("fn=65") || line.contains("fn=66");
    ms += bytes * kMsPerByte + (gapEnded ? kFrameGapMs : kGapMs);
  }
  return ms;
}

struct TFigures {
  double Median = 0;
  double Floor = 0;
  int Answers = 0;
};

void Print(const char* what, const TFigures& f, double startMs, bool* met) {
  const double ratio = f.Floor > 0 ? f.Median / f.Floor : 0;
  std::printf("%-34s %5d %9.1f %9.1f %9.1f %7.3f %s\n", what, f.Answers, f.Floor - startMs,
              f.Floor, f.Median, ratio, ratio > 0 && ratio <= kTarget ? "met" : "NOT met");
  if (!(ratio > 0 && ratio <= kTarget)) *met = false;
}

// Measures `count` runs of `arguments` against `sim`; `between` runs
// unmeasured after each.
TFigures Measure(TPacedSim& sim, int count, double startMs, const QStringList& arguments,
                 const QStringList& between = {}) {
  std::vector<double> times;
  double lineMs = 0;
  int answers = 0;
  for (int i = 0; i < count; ++i) {
    const int before = int(sim.Answers().size());
    const double ms = RunCli(arguments);
    const QStringList all = sim.Answers();
    if (ms < 0) {
      std::fprintf(stderr, "vestrin-cli %s failed\n", qPrintable(arguments.join(' ')));
      return {};
    }
    times.push_back(ms);
    const QStringList mine = all.mid(before);
    lineMs = LineMs(mine);
    answers = int(mine.size());
    if (!between.isEmpty() && RunCli(between) < 0) {
      std::fprintf(stderr, "vestrin-cli %s failed\n", qPrintable(between.join(' ')));
      return {};
    }
  }
  return {Median(times), startMs + lineMs, answers};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const auto [count, simPath] = ParseBenchArgs(app.arguments(), 5);
  QTemporaryDir dir;

  std::vector<double> starts;
  for (int i = 0; i < std::max(5, count); ++i) starts.push_back(RunCli({"--version"}));
  const double startMs = Median(starts);
  std::printf("vestrin-cli against vestrin-sim --paced, median of %d runs; process start-up "
              "(--version) %.1f ms\n",
              count, startMs);
  std::printf("%-34s %5s %9s %9s %9s %7s\n", "", "answ", "line ms", "floor ms", "median",
              "ratio");

  bool met = true;
  const char* models[] = {"KR71300", "KR71500", "KR71700", "KR71900",
                          "K38R71400", "K38R72100", "KR71100"};
  for (const char* model : models) {
    const QString folder = dir.filePath(model);
    QDir().mkpath(folder);
    TPacedSim sim(simPath, folder, {"--model", model});
    if (sim.Port().isEmpty()) return 2;
    const TFigures f = Measure(sim, count, startMs,
                               {"read", "--port", sim.Port(), "-o", folder + "/read.dat"});
    if (f.Median <= 0) return 2;
    Print(qPrintable(QStringLiteral("read %1").arg(model)), f, startMs, &met);
  }

  {
    const QString folder = dir.filePath("write-kr71300");
    QDir().mkpath(folder);
    const QString file = folder + "/in.dat";
    if (RunCli({"new", "KR71300", "on_error=1", "tag=BENCH", "-o", file}) < 0) return 2;
    TPacedSim sim(simPath, folder, {"--model", "KR71300"});
    if (sim.Port().isEmpty()) return 2;
    const TFigures f = Measure(sim, count, startMs, {"write", file, "--port", sim.Port()});
    if (f.Median <= 0) return 2;
    Print("write+check KR71300", f, startMs, &met);
  }
  {
    const QString folder = dir.filePath("write-k38r72100");
    QDir().mkpath(folder);
    const QString typeB = folder + "/b.dat";
    const QString typeJ = folder + "/j.dat";
    if (RunCli({"new", "K38R72100", "sensor=16", "-o", typeB}) < 0 ||
        RunCli({"new", "K38R72100", "sensor=3", "-o", typeJ}) < 0)
      return 2;
    TPacedSim sim(simPath, folder,
                  {"--model", "K38R72100", "--write-enable", "open", "--held-set", "1"});
    if (sim.Port().isEmpty()) return 2;
    const TFigures f = Measure(sim, count, startMs, {"write", typeB, "--port", sim.Port()},
                               {"write", typeJ, "--port", sim.Port(), "--no-verify"});
    if (f.Median <= 0) return 2;
    Print("write+check K38R72100, set 2", f, startMs, &met);
  }
  std::printf("goal (median <= %.2f x floor): %s\n", kTarget, met ? "met" : "NOT met");
  return met ? 0 : 1;
}
