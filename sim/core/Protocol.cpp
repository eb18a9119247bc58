#include "Protocol.h"

#include <algorithm>
#include <cstdio>

namespace sim {
namespace {

constexpr uint8_t kReadHolding = 3;
constexpr uint8_t kWriteSingle = 6;
constexpr uint8_t kWriteMultiple = 16;
// Standard Modbus limits for one request.
constexpr uint16_t kMaxReadCount = 125;
constexpr uint16_t kMaxWriteCount = 123;

uint16_t Word(std::span<const uint8_t> pdu, size_t at) {
  return static_cast<uint16_t>((pdu[at] << 8) | pdu[at + 1]);
}

std::vector<uint8_t> Exception(uint8_t function, uint8_t code) {
  return {static_cast<uint8_t>(function | 0x80), code};
}

std::string Hex2(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
  return buf;
}

}  // namespace

uint16_t Crc16(std::span<const uint8_t> bytes) {
  uint16_t crc = 0xFFFF;
  for (uint8_t b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

bool IsWriteFunction(uint8_t function) {
  return function == kWriteSingle || function == kWriteMultiple;
}

std::vector<uint8_t> AnswerRequest(Device& device, std::span<const uint8_t> pdu, double now) {
  if (pdu.empty()) return {};
  const uint8_t fn = pdu[0];
  switch (fn) {
    case kReadHolding: {
      if (pdu.size() != 5) return Exception(fn, kIllegalValue);
      const uint16_t first = Word(pdu, 1);
      const uint16_t count = Word(pdu, 3);
      if (count < 1 || count > kMaxReadCount) return Exception(fn, kIllegalValue);
      std::vector<uint16_t> values;
      if (uint8_t e = device.Read(first, count, now, values)) return Exception(fn, e);
      std::vector<uint8_t> answer{fn, static_cast<uint8_t>(2 * count)};
      for (uint16_t v : values) {
        answer.push_back(static_cast<uint8_t>(v >> 8));
        answer.push_back(static_cast<uint8_t>(v & 0xFF));
      }
      return answer;
    }
    case kWriteSingle: {
      if (pdu.size() != 5) return Exception(fn, kIllegalValue);
      const uint16_t value = Word(pdu, 3);
      if (uint8_t e = device.Write(Word(pdu, 1), std::span(&value, 1), now)) {
        return Exception(fn, e);
      }
      return {pdu.begin(), pdu.end()};  // the echo of the request
    }
    case kWriteMultiple: {
      if (pdu.size() < 6) return Exception(fn, kIllegalValue);
      const uint16_t first = Word(pdu, 1);
      const uint16_t count = Word(pdu, 3);
      const uint8_t bytes = pdu[5];
      if (count < 1 || count > kMaxWriteCount || bytes != 2 * count || pdu.size() != 6u + bytes) {
        return Exception(fn, kIllegalValue);
      }
      std::vector<uint16_t> values;
      for (uint16_t i = 0; i < count; ++i) values.push_back(Word(pdu, 6 + 2 * i));
      if (uint8_t e = device.Write(first, values, now)) return Exception(fn, e);
      return {pdu.begin(), pdu.begin() + 5};
    }
    default:
      // The user functions of the sensor-set download, on a device that has the memory.
      if (SensorSetMemory::Handles(fn) && device.sensorSets()) return device.sensorSets()->Answer(pdu);
      return Exception(fn, kIllegalFunction);
  }
}

std::vector<uint8_t> BuildFrame(uint8_t address, std::span<const uint8_t> pdu, bool corruptCrc) {
  std::vector<uint8_t> frame(pdu.size() + 1);
  frame[0] = address;
  std::copy(pdu.begin(), pdu.end(), frame.begin() + 1);
  uint16_t crc = Crc16(frame);
  if (corruptCrc) crc ^= 0xFFFF;
  frame.push_back(static_cast<uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  return frame;
}

std::string Hex(std::span<const uint8_t> bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ' ';
    out += Hex2(bytes[i]);
  }
  return out;
}

std::string DescribeRequest(std::span<const uint8_t> pdu) {
  if (pdu.empty()) return "fn=-- data=";
  const uint8_t fn = pdu[0];
  std::string out = "fn=" + Hex2(fn);
  auto regCount = [&](uint16_t count) {
    out += " reg=" + std::to_string(Word(pdu, 1)) + " cnt=" + std::to_string(count);
  };
  // Functions with a start register: the reads (1-4), the single writes (5, 6)
  // and the multiple writes (15, 16), whose data follows a byte count.
  if (fn >= 1 && fn <= 4 && pdu.size() == 5) {
    regCount(Word(pdu, 3));
    return out + " data=";
  }
  if ((fn == 5 || fn == 6) && pdu.size() == 5) {
    regCount(1);
    return out + " data=" + Hex(pdu.subspan(3));
  }
  if ((fn == 15 || fn == 16) && pdu.size() >= 6) {
    regCount(Word(pdu, 3));
    return out + " data=" + Hex(pdu.subspan(6));
  }
  return out + " data=" + Hex(pdu.subspan(1));
}

std::string DescribeAnswer(std::span<const uint8_t> pdu) {
  if (pdu.empty()) return "fn=-- data=";
  return "fn=" + Hex2(pdu[0]) + " data=" + Hex(pdu.subspan(1));
}

}  // namespace sim
