#include "ToolRequests.h"

#include "ModbusMaster.h"
#include "RegisterHelpers.h"

TModbusRequest WriteFloatRequest(uint16_t start, float value) {
  uint8_t bytes[4];
  PutFloatBE(bytes, value);
  return WriteRegistersRequest(start, bytes, 4);
}

bool IsReadAnswer(const uint8_t* frame, uint32_t flags, int length, int count) {
  // address, function, byte count, data, two CRC bytes
  const int dataBytes = 2 * count;
  return frame && flags == 0 && length >= 5 + dataBytes && frame[2] == dataBytes;
}

bool IsAnswerOfAnotherSlave(uint32_t flags) { return (flags & kResultWrongAddress) != 0; }
