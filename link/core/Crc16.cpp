#include "Crc16.h"

#include <array>

namespace {
// The usual 256-entry table: entry i is the CRC register after shifting the
// byte value i through eight rounds of the reflected polynomial.
constexpr std::array<uint16_t, 256> MakeTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    table[i] = crc;
  }
  return table;
}
constexpr std::array<uint16_t, 256> kTable = MakeTable();
}  // namespace

uint16_t Crc16(const uint8_t* data, size_t n, uint16_t init) {
  uint16_t crc = init;
  const uint16_t* table = kTable.data();  // no bounds-checked call per byte in debug builds
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}
