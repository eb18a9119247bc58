#include "RegisterHelpers.h"

#include <algorithm>
#include <bit>
#include <cmath>

float DecodeFloat(const uint8_t* p) {
  if (p[0] == 0xFF) return 0.0f;
  const float v = std::bit_cast<float>(GetU32BE(p));
  // Compared as double: the single nearest to 1e30 lies just above it.
  if (std::isnan(v) || static_cast<double>(v) > 1e30 || static_cast<double>(v) < -1e30) return 0.0f;
  return v;
}

QString FormatFirmware(uint16_t value) {
  if (value == 0) return {};
  return QStringLiteral("%1.%2.%3")
      .arg(value >> 8, 2, 10, QLatin1Char('0'))
      .arg((value >> 4) & 15, 0, 16)
      .arg(value & 15, 0, 16)
      .toUpper();
}

void PutFloatBE(uint8_t* p, float v) { PutU32BE(p, std::bit_cast<uint32_t>(v)); }

std::array<uint8_t, 4> ReadRegistersData(uint16_t start, uint16_t count) {
  std::array<uint8_t, 4> d{};
  PutU16BE(d.data(), start);
  PutU16BE(d.data() + 2, count);
  return d;
}

std::array<uint8_t, 4> WriteRegisterData(uint16_t reg, uint16_t value) {
  std::array<uint8_t, 4> d{};
  PutU16BE(d.data(), reg);
  PutU16BE(d.data() + 2, value);
  return d;
}

std::vector<uint8_t> WriteRegistersData(uint16_t start, const uint8_t* registerBytes,
                                        int byteCount) {
  // At most 123 registers per request, as every Modbus slave accepts.
  if (byteCount <= 0 || byteCount % 2 != 0 || byteCount > 246 || !registerBytes) return {};
  std::vector<uint8_t> d(5 + static_cast<size_t>(byteCount));
  PutU16BE(d.data(), start);
  PutU16BE(d.data() + 2, static_cast<uint16_t>(byteCount / 2));
  d[4] = static_cast<uint8_t>(byteCount);
  std::copy_n(registerBytes, byteCount, d.begin() + 5);
  return d;
}
