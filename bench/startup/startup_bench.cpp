// Start-up benchmark: starts the program and a minimal Qt window N times each
// (alternating, after one warm-up run), both ending after their first paint
// (VESTRIN_BENCH_EXIT_ON_SHOW=1), and prints the median wall times and their
// ratio. Target: the program starts in at most 1.5 times the minimal window's
// time. The runs use a private settings folder, so the user's settings stay
// untouched; without a display the offscreen platform is used.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double RunOnce(const QString& program, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer t;
  t.start();
  p.start(program, {});
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    std::fprintf(stderr, "%s did not finish cleanly\n", qPrintable(program));
    return -1;
  }
  return t.nsecsElapsed() / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VESTRIN_BENCH_EXIT_ON_SHOW", "1");
  env.insert("XDG_CONFIG_HOME", home.filePath("config"));
  env.insert("VESTRIN_EXTRA_PORTS", "");
  if (!env.contains("DISPLAY") && !env.contains("WAYLAND_DISPLAY") &&
      !env.contains("QT_QPA_PLATFORM"))
    env.insert("QT_QPA_PLATFORM", "offscreen");

  const QString program = VESTRIN_PROGRAM;
  const QString minimal = VESTRIN_MINIMAL_WINDOW;
  // Warm-up: file caches, and the program's first start writes its settings.
  if (RunOnce(program, env) < 0 || RunOnce(minimal, env) < 0) return 1;

  std::vector<double> tProgram, tMinimal;
  for (int i = 0; i < runs; ++i) {
    const double a = RunOnce(program, env);
    const double b = RunOnce(minimal, env);
    if (a < 0 || b < 0) return 1;
    tProgram.push_back(a);
    tMinimal.push_back(b);
  }
  const double mp = Median(tProgram), mm = Median(tMinimal);
  std::printf("platform        %s\n", qPrintable(env.value("QT_QPA_PLATFORM", "(default)")));
  std::printf("runs            %d\n", runs);
  std::printf("VESTRIN         median %8.1f ms  (min %.1f)\n", mp,
              *std::min_element(tProgram.begin(), tProgram.end()));
  std::printf("minimal window  median %8.1f ms  (min %.1f)\n", mm,
              *std::min_element(tMinimal.begin(), tMinimal.end()));
  std::printf("ratio           %8.2f  (target <= 1.50)\n", mp / mm);
  return 0;
}
