#include "ModbusRequest.h"

#include "RegisterHelpers.h"

namespace {
constexpr uint8_t kFnRead = 3;
constexpr uint8_t kFnWriteOne = 6;
constexpr uint8_t kFnWriteMany = 16;
}  // namespace

TModbusRequest ReadRegistersRequest(uint16_t start, uint16_t count) {
  const auto d = ReadRegistersData(start, count);
  return {kFnRead, {d.begin(), d.end()}};
}

TModbusRequest WriteRegisterRequest(uint16_t reg, uint16_t value) {
  const auto d = WriteRegisterData(reg, value);
  return {kFnWriteOne, {d.begin(), d.end()}};
}

TModbusRequest WriteRegistersRequest(uint16_t start, const uint8_t* bytes, int n) {
  return {kFnWriteMany, WriteRegistersData(start, bytes, n)};
}
