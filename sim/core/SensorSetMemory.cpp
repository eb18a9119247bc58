#include "SensorSetMemory.h"

#include <algorithm>
#include <fstream>

namespace sim {
namespace {

// Modbus exception codes (as Device.h has them; this file stays free of it).
constexpr uint8_t kIllegalFunction = 1;
constexpr uint8_t kIllegalAddress = 2;
constexpr uint8_t kIllegalValue = 3;

constexpr uint8_t kBank = 0x08;  // high byte of the 24-bit address 0x086000
constexpr uint8_t kPrepareCommand = 0x30;
constexpr size_t kBlockHeader = 5;  // function, bank, address high, low, length

std::vector<uint8_t> Exception(uint8_t function, uint8_t code) {
  return {static_cast<uint8_t>(function | 0x80), code};
}

}  // namespace

std::vector<uint8_t> SensorSetMemory::Answer(std::span<const uint8_t> pdu) {
  const uint8_t fn = pdu[0];
  if (!open_) return Exception(fn, kIllegalFunction);
  if (fn == kFnPrepareSetMemory) {
    if (pdu.size() != 3 || pdu[1] != kPrepareCommand || pdu[2] != kBank)
      return Exception(fn, kIllegalValue);
    // Preparing erases: the old set is gone until a new one is complete.
    bytes_.fill(0xFF);
    held_ = 0;
    return {pdu.begin(), pdu.end()};
  }
  if (pdu.size() < kBlockHeader || pdu.size() != kBlockHeader + pdu[4])
    return Exception(fn, kIllegalValue);
  const uint32_t address = uint32_t{pdu[1]} << 16 | uint32_t{pdu[2]} << 8 | pdu[3];
  const size_t length = pdu[4];
  if (address < kBase || address + length > kBase + kSize) return Exception(fn, kIllegalAddress);
  std::copy(pdu.begin() + kBlockHeader, pdu.end(), bytes_.begin() + (address - kBase));
  return {pdu.begin(), pdu.begin() + kBlockHeader};
}

void SensorSetMemory::SetEnableRegister(uint16_t value) {
  const bool wasOpen = open_;
  open_ = value == kSetDownloadEnable;
  if (!wasOpen || open_) return;
  const bool valid = bytes_[0] == 'T' && bytes_[1] == 'A' && bytes_[2] == 'B' && bytes_[3] == 0 &&
                     bytes_[5] == 0 && bytes_[4] >= 1 && bytes_[4] <= 3;
  held_ = valid ? bytes_[4] : 0;
}

bool SensorSetMemory::Dump(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(kSize));
  return static_cast<bool>(out.flush());
}

}  // namespace sim
