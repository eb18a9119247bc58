#include "ToolRequests.h"

#include "ModbusMaster.h"
#include "RegisterHelpers.h"

TToolRequest ReadRequest(uint16_t start, uint16_t count) {
  const auto d = ReadRegistersData(start, count);
  return {3, {d.begin(), d.end()}};
}

TToolRequest WriteSingleRequest(uint16_t reg, uint16_t value) {
  const auto d = WriteRegisterData(reg, value);
  return {6, {d.begin(), d.end()}};
}

TToolRequest WriteFloatRequest(uint16_t start, float value) {
  uint8_t bytes[4];
  PutFloatBE(bytes, value);
  return {16, WriteRegistersData(start, bytes, 4)};
}

bool IsReadAnswer(const uint8_t* frame, uint32_t flags, int length, int count) {
  // address, function, byte count, data, two CRC bytes
  const int dataBytes = 2 * count;
  return frame && flags == 0 && length >= 5 + dataBytes && frame[2] == dataBytes;
}

bool IsAnswerOfAnotherSlave(uint32_t flags) { return (flags & kResultWrongAddress) != 0; }
