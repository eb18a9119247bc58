#include "TrafficLog.h"

#include <cmath>

namespace sim {

TrafficLog::~TrafficLog() {
  if (file_) std::fclose(file_);
}

bool TrafficLog::Open(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void TrafficLog::Write(double seconds, std::string_view line) {
  if (!file_) return;
  const long long ms = std::llround(std::floor(seconds * 1000.0));
  std::fprintf(file_, "%lld %.*s\n", ms, static_cast<int>(line.size()), line.data());
  std::fflush(file_);
}

}  // namespace sim
