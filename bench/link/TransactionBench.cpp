// Measures one Modbus transaction (SendRequest until the completion handler
// runs) over a pseudo-terminal against vestrin-sim --paced, and compares it
// with its floor: every request and answer byte at 12 bits per character
// (1.25 ms at 9600 baud) plus the 25 ms end-of-frame gap.
//
//   bench_link_transaction [--count N] [--sim PATH]
//
// Prints one line per transaction kind with median, mean and the ratio
// median / floor; the target is a ratio of at most 1.15. Exit code 0 when
// every kind meets it, 1 when not, 2 when the simulator cannot be used.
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
constexpr double kTarget = 1.15;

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
  std::printf("%-14s %6s %9s %9s %9s %7s %12s\n", "transaction", "count", "floor ms", "median",
              "mean", "ratio", "answer ratio");
  for (const Kind& k : kinds) {
    OneTransaction(master, k);  // warm-up
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
      const double t = OneTransaction(master, k);
      if (t < 0) {
        std::fprintf(stderr, "bench_link_transaction: %s failed\n", k.name);
        allMet = false;
        break;
      }
      ms.push_back(t);
    }
    if (ms.empty()) continue;
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    const double floor = (8 + k.answerBytes) * kMsPerByte + TModbusMaster::kFrameGapMs;
    const double ratio = median / floor;
    // A pseudo-terminal hands the request over at once (only the simulator
    // paces its answers), so the stricter measure counts the answer alone.
    const double answerRatio = median / (k.answerBytes * kMsPerByte + TModbusMaster::kFrameGapMs);
    allMet = allMet && ratio <= kTarget;
    std::printf("%-14s %6d %9.2f %9.2f %9.2f %7.3f %12.3f\n", k.name, count, floor, median, mean,
                ratio, answerRatio);
  }
  std::printf("target: ratio <= %.2f: %s\n", kTarget, allMet ? "met" : "NOT met");

  master.ClosePort();
  sim.terminate();
  sim.waitForFinished(5000);
  return allMet ? 0 : 1;
}
