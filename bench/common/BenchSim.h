#pragma once
// The benchmarks' simulator: a KR71300 in its paced mode (1.25 ms per byte,
// like a 9600 baud 8E2 line) on a pseudo-terminal of its own.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>

// Starts `simPath` as `model` with its link at `link` and returns the device
// path it prints, or an empty string (after a message naming `who`) when it
// did not come up within 20 s.
inline QString StartPacedSimulator(QProcess& sim, const QString& simPath, const QString& link,
                                   const char* who, const QString& model = QStringLiteral("KR71300")) {
  sim.setProgram(simPath);
  sim.setArguments({"--model", model, "--paced", "--link", link});
  sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  sim.start(QIODevice::ReadOnly);
  QByteArray out;
  QElapsedTimer wait;
  wait.start();
  while (!out.contains('\n') && wait.elapsed() < 20000) {
    sim.waitForReadyRead(200);
    out += sim.readAllStandardOutput();
    if (sim.state() == QProcess::NotRunning) break;
  }
  if (!out.contains('\n')) {
    std::fprintf(stderr, "%s: %s did not start\n", who, qPrintable(simPath));
    sim.kill();
    sim.waitForFinished(5000);
    return {};
  }
  return QString::fromLocal8Bit(out.left(out.indexOf('\n')));
}

// The options every simulator benchmark takes: --count N (repetitions) and
// --sim PATH (another simulator binary; by default VESTRIN_SIM_PATH, the
// build's own, which each benchmark target defines).
struct TBenchArgs {
  int Count;
  QString SimPath;
};
inline TBenchArgs ParseBenchArgs(const QStringList& args, int defaultCount) {
  TBenchArgs out{defaultCount, QStringLiteral(VESTRIN_SIM_PATH)};
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == "--count") out.Count = std::max(1, args[i + 1].toInt());
    if (args[i] == "--sim") out.SimPath = args[i + 1];
  }
  return out;
}
