// Measures one Modbus transaction (SendRequest until the completion handler
// runs) over a pseudo-terminal against vestrin-sim --paced, with both
// end-of-answer rules in turn: answers that end by their length and CRC, and
// the 25 ms frame gap for every answer (FrameGapOnly). The floor is what a
// standard master on a real line needs: every answer byte at 12 bits per
// character (1.25 ms at 9600 baud) plus 3.5 character times (4.375 ms). The
// request is not counted: a pseudo-terminal hands it over at once, only the
// simulator paces its answers.
//
//   bench_link_transaction [--count N] [--sim PATH]
//
// Prints one line per transaction kind and rule with median, mean and the
// ratio median / floor; the target is a ratio of at most 1.10 for the length
// rule. Exit code 0 when every kind meets it, 1 when not, 2 when the
// simulator cannot be used.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "BenchSim.h"
#include "ModbusMaster.h"
#include "ProgramState.h"
#include "RegisterHelpers.h"
#include "SerialComPort.h"

namespace {

constexpr double kMsPerByte = 1.25;  // 12 bits per character at 9600 baud
// The standard's end of frame: 3.5 character times.
constexpr double kGapMs = 3.5 * kMsPerByte;
constexpr double kTarget = 1.10;

struct Kind {
  const char* name;
  uint8_t function;
  std::array<uint8_t, 4> data;
  int answerBytes;  // address, function, payload, CRC
};

// Waits for the handler of one request; returns the time in ms, or -1.
double OneTransaction(TModbusMaster& master, const Kind& k) {
  QEventLoop loop;
  bool done = false;
  master.SetResponseHandler([&](const uint8_t*, uint32_t flags, int length) {
    done = flags == 0 && length == k.answerBytes;
    if (!done) std::fprintf(stderr, "answer: flags %u, %d bytes\n", flags, length);
    loop.quit();
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  guard.start(5000);
  QElapsedTimer t;
  t.start();
  if (!master.SendRequest(k.function, k.data.data(), 4)) return -1;
  // Quit by the handler or the guard; a frame lost on the way shows as -1.
  loop.exec();
  const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
  master.SetResponseHandler(nullptr);
  return done ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const auto [count, simPath] = ParseBenchArgs(app.arguments(), 40);

  QTemporaryDir dir;
  QProcess sim;
  const QString port = StartPacedSimulator(sim, simPath, dir.filePath("tty"), "bench_link_transaction");
  if (port.isEmpty()) return 2;

  TSerialComPort serial;
  serial.SetPortName(port);
  TModbusMaster master;
  master.SetPort(&serial);
  if (!master.OpenPort(TModbusMaster::kDefaultAddress, true)) {
    std::fprintf(stderr, "bench_link_transaction: cannot open %s\n", qPrintable(port));
    sim.terminate();
    sim.waitForFinished(5000);
    return 2;
  }

  const Kind kinds[] = {
      // The presence check's first request: 8 request bytes, 9 answer bytes.
      {"read 3000/2", 3, ReadRegistersData(3000, 2), 9},
      // The measuring-point tag: 8 request bytes, 21 answer bytes.
      {"read 5150/8", 3, ReadRegistersData(5150, 8), 21},
      // A single write: 8 bytes each way.
      {"write 5001", 6, WriteRegisterData(5001, 0xFFFF), 8},
  };
  bool allMet = true;
  std::printf("%-14s %-15s %6s %9s %9s %9s %7s\n", "transaction", "end of answer", "count",
              "floor ms", "median", "mean", "ratio");
  for (const Kind& k : kinds) {
    const double floor = k.answerBytes * kMsPerByte + kGapMs;
    // Transaction by transaction in turn, so that a slow phase of the machine
    // hits both rules alike.
    std::vector<double> ms[2];
    for (int i = 0; i <= count; ++i) {
      for (int gapOnly = 0; gapOnly < 2; ++gapOnly) {
        master.FrameGapOnly = gapOnly != 0;
        const double t = OneTransaction(master, k);
        if (t < 0) {
          std::fprintf(stderr, "bench_link_transaction: %s failed\n", k.name);
          allMet = false;
          continue;
        }
        if (i > 0) ms[gapOnly].push_back(t);  // the first round warms up
      }
    }
    for (int gapOnly = 0; gapOnly < 2; ++gapOnly) {
      std::vector<double>& v = ms[gapOnly];
      if (v.empty()) continue;
      std::sort(v.begin(), v.end());
      const double median = v[v.size() / 2];
      const double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
      const double ratio = median / floor;
      if (!gapOnly) allMet = allMet && ratio <= kTarget;
      std::printf("%-14s %-15s %6zu %9.2f %9.2f %9.2f %7.3f\n", k.name,
                  gapOnly ? "25 ms gap only" : "length and CRC", v.size(), floor, median, mean,
                  ratio);
    }
  }
  std::printf("target: length rule ratio <= %.2f: %s\n", kTarget, allMet ? "met" : "NOT met");

  master.ClosePort();
  sim.terminate();
  sim.waitForFinished(5000);
  return allMet ? 0 : 1;
}
