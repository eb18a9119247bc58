#pragma once
// CRC-16 with the reflected polynomial 0xA001 and no final inversion.
// Modbus RTU frames start from 0xFFFF (check value of "123456789": 0x4B37);
// dataset files start from 0x0000 (the CRC-16/ARC variant, check value 0xBB3D).

#include <cstddef>
#include <cstdint>

inline constexpr uint16_t kCrcInitModbus = 0xFFFF;
inline constexpr uint16_t kCrcInitFile = 0x0000;

// Returns the CRC of `n` bytes at `data` continued from `init`; `data` may be
// null when `n` is 0. Table-driven: one lookup per byte.
uint16_t Crc16(const uint8_t* data, size_t n, uint16_t init);
