#pragma once
// Register data as the transmitters carry it: 16-bit registers high byte
// first; 32-bit numbers and IEEE-754 singles in two registers, high word
// first. Small builders for the data part of requests of functions 3, 6 and
// 16, shared by the presence check, the model windows and the tools.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The four bytes at p (most significant first) as a single. A first byte of
// 0xFF is the devices' "no value" and gives 0 without looking further; a
// result that is not a number or lies beyond +-1e30 also gives 0.
float DecodeFloat(const uint8_t* p);

// Firmware word as shown to the user: high byte in at least two decimal
// digits, then the two nibbles of the low byte in hex ("03.1.2" for 0x0312);
// empty for 0.
QString FormatFirmware(uint16_t value);

inline uint16_t GetU16BE(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t GetU32BE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}
inline void PutU16BE(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void PutU32BE(uint8_t* p, uint32_t v) {
  PutU16BE(p, static_cast<uint16_t>(v >> 16));
  PutU16BE(p + 2, static_cast<uint16_t>(v));
}
// The single's bit pattern, most significant byte first.
void PutFloatBE(uint8_t* p, float v);

// Function 3 (read holding registers): start register, count.
std::array<uint8_t, 4> ReadRegistersData(uint16_t start, uint16_t count);
// Function 6 (write one register): register, value.
std::array<uint8_t, 4> WriteRegisterData(uint16_t reg, uint16_t value);
// Function 16 (write several registers): start register, register count,
// byte count, then the register bytes as given (already big-endian, an even
// number of them, at most 123 registers). Empty otherwise.
std::vector<uint8_t> WriteRegistersData(uint16_t start, const uint8_t* registerBytes,
                                        int byteCount);
