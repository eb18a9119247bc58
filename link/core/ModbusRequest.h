#pragma once
// A request as the windows and tools describe it before the master frames it:
// function code and data bytes (register numbers and values high byte first).

#include <cstdint>
#include <vector>

struct TModbusRequest {
  uint8_t Function = 0;
  std::vector<uint8_t> Data;
  bool operator==(const TModbusRequest&) const = default;
};

// Function 3: `count` holding registers from `start`.
TModbusRequest ReadRegistersRequest(uint16_t start, uint16_t count);
// Function 6: one register.
TModbusRequest WriteRegisterRequest(uint16_t reg, uint16_t value);
// Function 16: `n` bytes (n/2 registers) from `start`.
TModbusRequest WriteRegistersRequest(uint16_t start, const uint8_t* bytes, int n);
