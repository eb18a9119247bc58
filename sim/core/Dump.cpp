#include "Dump.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace sim {
namespace {

std::string Number(double v) {
  if (!std::isfinite(v)) return "null";  // JSON has no NaN
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

std::string DumpJson(const Device& device, const DumpCounters& counters) {
  std::string out = "{\n";
  out += "  \"model\": \"" + std::string(device.model().name) + "\",\n";
  out += "  \"seq\": " + std::to_string(counters.seq) + ",\n";
  out += "  \"requests\": " + std::to_string(counters.requests) + ",\n";
  out += "  \"answers\": " + std::to_string(counters.answers) + ",\n";
  out += "  \"saves\": " + std::to_string(device.Saves()) + ",\n";
  out += "  \"primary\": " + Number(device.Primary()) + ",\n";
  out += "  \"cold\": " + Number(device.Cold()) + ",\n";
  out += "  \"output\": " + Number(device.OutputPercent()) + ",\n";
  out += "  \"status\": " + std::to_string(device.Status()) + ",\n";
  out += "  \"simulation\": " + std::to_string(device.SimulationMode()) + ",\n";
  if (const SensorSetMemory* memory = device.sensorSets()) {
    // The sensor-set memory as one hex string, byte 0 (address 0x086000) first.
    out += "  \"sensorSet\": " + std::to_string(memory->HeldSet()) + ",\n";
    out += "  \"sensorSetMemory\": \"";
    static const char kDigits[] = "0123456789ABCDEF";
    for (uint8_t b : memory->Bytes()) {
      out += kDigits[b >> 4];
      out += kDigits[b & 0x0F];
    }
    out += "\",\n";
  }
  out += "  \"registers\": {";
  bool first = true;
  for (const auto& [reg, cell] : device.image().Cells()) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "    \"" + std::to_string(reg) + "\": " + std::to_string(cell.value);
  }
  out += "\n  }\n}\n";
  return out;
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace sim
