#pragma once
// The --log file: one line per event, "<ms> <kind> <details>", where <ms> is
// whole milliseconds since the simulator started and <kind> is one of
//   RX   a request for this slave (or a broadcast, marked addr=00)
//   TX   the answer as sent (tags addr=, crc=bad, cut= mark injected faults)
//   DROP a request left unanswered on purpose, with the fault's name
//   IGN  a request for another slave address
//   BAD  bytes that do not form a valid request (crc, too-long, incomplete)
//   CTL  a control-file change that took effect, or "CTL error <message>"
// Every line is flushed at once, so a test can read the file at any time.

#include <cstdio>
#include <string>
#include <string_view>

namespace sim {

class TrafficLog {
 public:
  TrafficLog() = default;
  TrafficLog(const TrafficLog&) = delete;
  TrafficLog& operator=(const TrafficLog&) = delete;
  ~TrafficLog();

  // Creates or truncates the file. Without a call the log writes nothing.
  bool Open(const std::string& path);
  void Write(double seconds, std::string_view line);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace sim
