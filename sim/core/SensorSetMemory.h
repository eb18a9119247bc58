#pragma once
// The sensor-set memory of the universal transmitter: 4 KiB at 0x086000 that
// the configuration program fills with the user functions 0x66 (prepare) and
// 0x65 (write a block) while register 8001 holds the download-enable value.
// When the download is closed (8001 := anything else) the device checks the
// image and from then on reports the set it holds in the high byte of 5100.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sim {

inline constexpr uint8_t kFnPrepareSetMemory = 0x66;
inline constexpr uint8_t kFnWriteSetBlock = 0x65;
inline constexpr uint16_t kSetEnableRegister = 8001;
inline constexpr uint16_t kSetReportRegister = 5100;  // high byte: the set held
// What 8001 must hold while the memory takes blocks. The configuration program
// has the same constant (devices/core/SensorSetDownload.h); the download test
// against this memory keeps the two equal.
inline constexpr uint16_t kSetDownloadEnable = 0xA55A;

class SensorSetMemory {
 public:
  static constexpr uint32_t kBase = 0x086000;
  static constexpr size_t kSize = 4096;

  SensorSetMemory() { bytes_.fill(0xFF); }

  static bool Handles(uint8_t function) {
    return function == kFnPrepareSetMemory || function == kFnWriteSetBlock;
  }

  // Answers a 0x66 or 0x65 request PDU (function code first): the echo of the
  // function and its first data bytes, or an exception PDU. While the memory
  // is locked both functions are refused with "illegal function" (the device
  // is in the wrong state for them).
  std::vector<uint8_t> Answer(std::span<const uint8_t> pdu);

  // Register 8001 was written: the enable value opens the memory, any other
  // value closes it and the image written so far is checked.
  void SetEnableRegister(uint16_t value);

  // The set the device holds: the set number of a valid image ("TAB\0",
  // number 1 ... 3) at the last close, 0 before any complete download.
  uint8_t HeldSet() const { return held_; }
  bool Open() const { return open_; }
  std::span<const uint8_t> Bytes() const { return bytes_; }

  // Writes the 4096 bytes to `path` as they are. False when it cannot.
  bool Dump(const std::string& path) const;

 private:
  std::array<uint8_t, kSize> bytes_;
  bool open_ = false;
  uint8_t held_ = 0;
};

}  // namespace sim
