#pragma once
// A request as the tools describe it before the window hands it to the master:
// function code and data bytes, built with the register helpers.

#include <cstdint>
#include <vector>

struct TToolRequest {
  uint8_t Function = 3;
  std::vector<uint8_t> Data;
  bool operator==(const TToolRequest&) const = default;
};

// Function 3: `count` holding registers from `start`.
TToolRequest ReadRequest(uint16_t start, uint16_t count);
// Function 6: one register.
TToolRequest WriteSingleRequest(uint16_t reg, uint16_t value);
// Function 16: one single-precision value in two registers, high word first.
TToolRequest WriteFloatRequest(uint16_t start, float value);

// Whether `frame` (address first, `length` bytes with CRC) is a clean answer
// to a read of `count` registers: no result flags, the byte count matches and
// every data byte is there. Handlers read register data only from such frames.
bool IsReadAnswer(const uint8_t* frame, uint32_t flags, int length, int count);

// Whether an answer came from another slave address than the one asked. The
// tools never take such values as their device's: for them the device the
// presence check found is not answering.
bool IsAnswerOfAnotherSlave(uint32_t flags);
