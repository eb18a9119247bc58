#pragma once
// The register image as JSON, for tests that look into the device:
// {"model": "KR71300", "seq": 1, "requests": 5, "answers": 5, "saves": 0,
//  "primary": 50, "cold": 23, "output": 50, "status": 0, "simulation": 0,
//  "registers": {"0": 16968, "1": 0, ...}}
// Register numbers are decimal strings, values decimal 0 ... 65535. A device
// with the sensor-set memory adds "sensorSet": <held set> and
// "sensorSetMemory": "<4096 bytes as upper-case hex>" before the registers.

#include <cstdint>
#include <string>

#include "Device.h"

namespace sim {

struct DumpCounters {
  uint64_t seq = 0;       // counts the dumps written, so a reader sees a fresh one
  uint64_t requests = 0;  // valid requests addressed to this slave
  uint64_t answers = 0;   // answers sent (whole or cut, good or bad CRC)
};

std::string DumpJson(const Device& device, const DumpCounters& counters);

// Writes `text` to `path` through a temporary file and a rename, so a reader
// never sees half a file. Returns false when the file cannot be written.
bool WriteFileAtomically(const std::string& path, const std::string& text);

}  // namespace sim
