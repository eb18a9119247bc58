/*
 * Builds the register writes and decodes the read answers that the models' step tables share,
 * keeping no state between calls. Register data starts at byte 3 of an answer, behind address,
 * function and byte count, but at byte 0 of a write's payload. The decoders use fixed offsets and
 * check no length, so they are given a PaddedAnswer buffer rather than the raw frame.
 */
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

TModbusRequest CommandWriteRequest() {
  return WriteRegisterRequest(kCommandRegister, kCommandSave);
}

TAnswerBytes PaddedAnswer(const uint8_t* frame, int length) {
  TAnswerBytes b{};
  // A null frame or a length of zero or less yields all zeros; anything past 256 bytes is cut off.
  if (frame && length > 0)
    std::copy_n(frame, std::min<int>(length, static_cast<int>(b.size())), b.begin());
  return b;
}

void CopyAnswerText(const uint8_t* answer, int from, std::array<char, 16>& text) {
  text.fill('\0');
  // A text of 16 characters fills the array and leaves no terminator, so readers must stop at 16
  // themselves.
  for (int i = 0; i < 16 && answer[from + i] != 0; ++i)
    text[i] = static_cast<char>(answer[from + i]);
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
  // Two blanks, "AB" and more blanks give first 2 and last 3, stored from index 0. With blanks
  // only, first reaches 16, nothing is copied and the tag is empty.
  int first = 0, last = 15;
  while (first < 16 && raw[first] == ' ') ++first;
  while (last >= first && (raw[last] == '\0' || raw[last] == ' ')) --last;
  tag.fill('\0');
  for (int i = first; i <= last; ++i) tag[i - first] = raw[i];
}

void DecodeSerialAnswer(const uint8_t* b, TDeviceRecord& r) {
  r.SerialNo = GetU32BE(b + 3);
  CopyAnswerText(b, 7, r.DeviceText);
}

void DecodeFirmwareAnswer(const uint8_t* b, TDeviceRecord& r) {
  r.Firmware = GetU16BE(b + 3);
  r.Word3029 = GetU16BE(b + 5);
}

void DecodeModeAnswer(const uint8_t* b, TDeviceRecord& r) {
  r.Info20 = GetU32BE(b + 3);
  r.Mode = GetU16BE(b + 7);
}

void DecodeSetAnswer(const uint8_t* b, TParamSet& set) {
  set.SensorCode = b[4];
  set.Connection = b[6];
  set.StartTemp = DecodeFloat(b + 7);
  set.EndTemp = DecodeFloat(b + 11);
  set.Reg5106 = GetU16BE(b + 15);
  set.ManTemp = set.Ofs2Wire = 0.0f;
}

void DecodeSetWithExtrasAnswer(const uint8_t* b, TParamSet& set) {
  // Has to come first, as it zeroes the two extras.
  DecodeSetAnswer(b, set);
  set.ManTemp = DecodeFloat(b + 17);
  set.Ofs2Wire = DecodeFloat(b + 21);
}

void DecodeOutputAnswer(const uint8_t* b, TParamSet& set) {
  set.Kennlinie = b[3];
  set.Ausgang = b[4];
}

void DecodeErrorAnswer(const uint8_t* b, TParamSet& set) {
  set.Reg5206 = GetU16BE(b + 3);
  set.Fehler = b[6];
}

TModbusRequest SetWriteRequest(const TParamSet& set) {
  // The zero fill supplies the high bytes of the two one-byte codes.
  std::array<uint8_t, 12> bytes{};
  bytes[1] = set.SensorCode;
  bytes[3] = set.Connection;
  PutFloatBE(bytes.data() + 4, set.StartTemp);
  PutFloatBE(bytes.data() + 8, set.EndTemp);
  return WriteRegistersRequest(5100, bytes.data(), 12);
}

TModbusRequest ExtrasWriteRequest(const TParamSet& set) {
  std::array<uint8_t, 8> bytes{};
  PutFloatBE(bytes.data(), set.ManTemp);
  PutFloatBE(bytes.data() + 4, set.Ofs2Wire);
  return WriteRegistersRequest(5107, bytes.data(), 8);
}

TModbusRequest OutputWriteRequest(const TParamSet& set) {
  // Characteristic 2 with output 1 gives 0x0201, the byte order DecodeOutputAnswer reads back.
  return WriteRegisterRequest(5200, static_cast<uint16_t>(set.Kennlinie << 8 | set.Ausgang));
}

TModbusRequest ErrorWriteRequest(const TParamSet& set) {
  return WriteRegisterRequest(5207, set.Fehler);
}
