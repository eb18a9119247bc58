#include "TransferSteps.h"

#include <algorithm>

#include "RegisterHelpers.h"

namespace {
constexpr uint16_t kCommandRegister = 8212;
constexpr uint16_t kCommandSave = 0x0043;  // take over the written settings
}  // namespace

TModbusRequest TimeStampWriteRequest(uint32_t stamp) {
  std::array<uint8_t, 4> bytes;
  PutU32BE(bytes.data(), stamp);
  return WriteRegistersRequest(5002, bytes.data(), 4);
}

TModbusRequest CommandWriteRequest() { return WriteRegisterRequest(kCommandRegister, kCommandSave); }

TAnswerBytes PaddedAnswer(const uint8_t* frame, int length) {
  TAnswerBytes b{};
  if (frame && length > 0)
    std::copy_n(frame, std::min<int>(length, static_cast<int>(b.size())), b.begin());
  return b;
}

void CopyAnswerText(const uint8_t* answer, int from, std::array<char, 16>& text) {
  text.fill('\0');
  for (int i = 0; i < 16 && answer[from + i] != 0; ++i) text[i] = static_cast<char>(answer[from + i]);
}

TModbusRequest TagWriteRequest(const std::array<char, 16>& tag) {
  std::array<uint8_t, 16> bytes;
  bytes.fill(' ');
  for (int i = 0; i < 16 && tag[i] != '\0'; ++i) bytes[i] = static_cast<uint8_t>(tag[i]);
  return WriteRegistersRequest(5150, bytes.data(), 16);
}

void DecodeTagAnswer(const uint8_t* answer, std::array<char, 16>& tag) {
  std::array<char, 16> raw;
  CopyAnswerText(answer, 3, raw);
  int first = 0, last = 15;
  while (first < 16 && raw[first] == ' ') ++first;
  while (last >= first && (raw[last] == '\0' || raw[last] == ' ')) --last;
  tag.fill('\0');
  for (int i = first; i <= last; ++i) tag[i - first] = raw[i];
}
