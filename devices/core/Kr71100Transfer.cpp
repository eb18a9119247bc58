#include "Kr71100Transfer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "ByteCodec.h"
#include "DatasetFile.h"
#include "Kr71100Tables.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"

namespace {

// The first row the device's firmware lists: what an unknown sensor code
// becomes, so the window always has a row to show and to write back.
const TKr71100Sensor* FirstListedRow(uint16_t firmware) {
  for (const TKr71100Sensor& s : Kr71100Sensors())
    if (s.ListedFor(firmware)) return &s;
  return nullptr;
}

const TKr71100Sensor* ListedRowWithCode(uint16_t firmware, uint8_t code) {
  for (const TKr71100Sensor& s : Kr71100Sensors())
    if (s.Code == code && s.ListedFor(firmware)) return &s;
  return nullptr;
}

void DecodeSerial(const uint8_t* b, TDeviceRecord& r) { DecodeSerialAnswer(b, r); }

void DecodeFirmware(const uint8_t* b, TDeviceRecord& r) { DecodeFirmwareAnswer(b, r); }

void DecodePcSet(const uint8_t* b, TDeviceRecord& r) {
  DecodeSetWithExtrasAnswer(b, r.Pc);
  const TKr71100Sensor* row = ListedRowWithCode(r.Firmware, b[4]);
  if (row == nullptr) row = FirstListedRow(r.Firmware);
  r.Pc.SensorCode = row != nullptr ? row->Code : b[4];
  // Millivolt inputs are always wired 2-wire, the potentiometer 3-wire,
  // whatever the device reports for them.
  if (row != nullptr && row->Kind == TKr71100Kind::Millivolt) r.Pc.Connection = 2;
  if (row != nullptr && row->Kind == TKr71100Kind::Potentiometer) r.Pc.Connection = 3;
}

void DecodeDipSet(const uint8_t* b, TDeviceRecord& r) { DecodeSetAnswer(b, r.DipSet); }

void DecodeOutput(const uint8_t* b, TDeviceRecord& r) {
  DecodeOutputAnswer(b, r.Pc);
  // Older devices were asked for 5200 only: the range of the reset stays.
  if (r.Firmware >= kKr71100NewerFirmware) {
    r.OutBegin = DecodeFloat(b + 5);
    r.OutEnd = DecodeFloat(b + 9);
  }
}

void DecodeError(const uint8_t* b, TDeviceRecord& r) { DecodeErrorAnswer(b, r.Pc); }

void DecodeCharacteristic(const uint8_t* b, TDeviceRecord& r) { DecodeKr71100CharBlock(b + 3, r); }

void DecodeDipOutput(const uint8_t* b, TDeviceRecord& r) { DecodeOutputAnswer(b, r.DipSet); }

void DecodeDipError(const uint8_t* b, TDeviceRecord& r) { DecodeErrorAnswer(b, r.DipSet); }

void DecodeTag(const uint8_t* b, TDeviceRecord& r) { DecodeTagAnswer(b, r.Messstelle); }

void DecodeInfo(const uint8_t* b, TDeviceRecord& r) { DecodeModeAnswer(b, r); }

// The output row asks for the adjustable range too; HandleAnswer cuts it to
// 5200 alone for a device before firmware 0x0200, which has no 5201-5204.
// clang-format off
const TKr71100ReadStep kReadChain[] = {
  {kKr71100StepReadSerial,         3002, 10, DecodeSerial},
  {kKr71100StepReadFirmware,       3028,  2, DecodeFirmware},
  {kKr71100StepReadPcSet,          5100, 11, DecodePcSet},
  {kKr71100StepReadDipSet,         5120,  7, DecodeDipSet},
  {kKr71100StepReadOutput,         5200,  5, DecodeOutput},
  {kKr71100StepReadError,          5206,  2, DecodeError},
  {kKr71100StepReadCharacteristic, 5300, 79, DecodeCharacteristic},
  {kKr71100StepReadDipOutput,      5220,  1, DecodeDipOutput},
  {kKr71100StepReadDipError,       5226,  2, DecodeDipError},
  {kKr71100StepReadTag,            5150,  8, DecodeTag},
  {kKr71100StepReadInfo,             20,  3, DecodeInfo},
};
// clang-format on

constexpr size_t kCharTextAt = 0;
constexpr size_t kCharRangeAt = 17;
constexpr size_t kCharInputAt = 19;
constexpr size_t kCharStartMarkerAt = 20;
constexpr size_t kCharFirstPointAt = 26;
constexpr size_t kCharEndMarkerAt = 152;
constexpr size_t kCharPointBytes = 6;

}  // namespace

std::span<const TKr71100ReadStep> Kr71100ReadChain() { return kReadChain; }

void ResetKr71100ForRead(TDeviceRecord& r) {
  ResetDeviceInfoForRead(r);
  r.OutBegin = 0.0f;
  r.OutEnd = 10.0f;
}

// --- Characteristic block --------------------------------------------------------

std::array<uint8_t, kKr71100CharBlockBytes> EncodeKr71100CharBlock(const TDeviceRecord& r) {
  std::array<uint8_t, kKr71100CharBlockBytes> b{};
  std::memcpy(b.data() + kCharTextAt, r.SensorText.data(), r.SensorText.size());
  b[kCharRangeAt] = r.CharRange;
  b[kCharInputAt] = r.CharInput;
  std::copy(kKr71100CharMarker.begin(), kKr71100CharMarker.end(), b.begin() + kCharStartMarkerAt);
  for (size_t k = 0; k < r.CharTable.size(); ++k) {
    uint8_t* p = b.data() + kCharFirstPointAt + kCharPointBytes * k;
    PutU16BE(p, static_cast<uint16_t>(r.CharTable[k].Temp));
    PutFloatBE(p + 2, r.CharTable[k].Value);
  }
  std::copy(kKr71100CharMarker.begin(), kKr71100CharMarker.end(), b.begin() + kCharEndMarkerAt);
  return b;
}

void DecodeKr71100CharBlock(const uint8_t* block, TDeviceRecord& r) {
  std::memcpy(r.SensorText.data(), block + kCharTextAt, r.SensorText.size());
  r.CharRange = block[kCharRangeAt];
  r.CharInput = block[kCharInputAt];
  bool ended = false;
  for (size_t k = 0; k < r.CharTable.size(); ++k) {
    const uint8_t* p = block + kCharFirstPointAt + kCharPointBytes * k;
    ended = ended || std::equal(kKr71100CharMarker.begin(), kKr71100CharMarker.end(), p);
    if (ended) {
      r.CharTable[k] = {0, kKr71100UnusedPointValue};
      continue;
    }
    r.CharTable[k].Temp = static_cast<int16_t>(GetU16BE(p));
    r.CharTable[k].Value = std::bit_cast<float>(GetU32BE(p + 2));
  }
}

// --- Write requests ----------------------------------------------------------------

TModbusRequest Kr71100OutputWriteRequest(const TDeviceRecord& r, uint16_t firmware) {
  if (firmware < kKr71100NewerFirmware)
    return WriteRegisterRequest(5200, static_cast<uint16_t>(r.Pc.Kennlinie << 8 | r.Pc.Ausgang));
  std::array<uint8_t, 10> bytes{};
  bytes[0] = r.Pc.Kennlinie;
  bytes[1] = r.Pc.Ausgang;
  PutFloatBE(bytes.data() + 2, r.OutBegin);
  PutFloatBE(bytes.data() + 6, r.OutEnd);
  return WriteRegistersRequest(5200, bytes.data(), 10);
}

TModbusRequest Kr71100CharacteristicWriteRequest(const TDeviceRecord& r) {
  const auto block = EncodeKr71100CharBlock(r);
  return WriteRegistersRequest(kKr71100CharBlockStart, block.data(), kKr71100CharBlockBytes);
}

// --- The chains ----------------------------------------------------------------------

TTransferStep TKr71100TransferSteps::FirstRead() const { return FirstOfReadChain(kReadChain); }

TTransferStep TKr71100TransferSteps::FirstWrite(const TDeviceRecord& written) const {
  return {kKr71100StepWriteTag, TagWriteRequest(written.Messstelle)};
}

bool TKr71100TransferSteps::IsReadStep(int32_t step) const {
  return ReadChainHasStep(kReadChain, step);
}

TStepAction TKr71100TransferSteps::HandleAnswer(int32_t step, const uint8_t* frame, int length,
                                                const TTransferContext& context,
                                                TDeviceRecord& r) const {
  const TAnswerBytes b = PaddedAnswer(frame, length);

  TStepAction a;
  if (AdvanceReadChain(kReadChain, step, a,
                       [&](const TKr71100ReadStep& row) { row.Decode(b.data(), r); })) {
    if (a.NextStep == kKr71100StepReadOutput && r.Firmware < kKr71100NewerFirmware)
      a.Next = ReadRegistersRequest(5200, 1);
    return a;
  }

  // Answers of the write chain are not inspected: each one moves it on.
  switch (step) {
    case kKr71100StepWriteTag:
      if (!context.PcMode) {
        a.WriteFinished = true;  // DIP mode: the tag is all the device takes
        break;
      }
      a.Next = SetWriteRequest(r.Pc);
      a.NextStep = kKr71100StepWriteSet;
      break;
    case kKr71100StepWriteSet:
      a.Next = ExtrasWriteRequest(r.Pc);
      a.NextStep = kKr71100StepWriteExtra;
      break;
    case kKr71100StepWriteExtra:
      // The device's own firmware decides whether 5201-5204 exist; the
      // record may still carry the firmware of a file or a new window.
      a.Next = Kr71100OutputWriteRequest(r, context.Firmware);
      a.NextStep = kKr71100StepWriteOutput;
      break;
    case kKr71100StepWriteOutput:
      a.Next = ErrorWriteRequest(r.Pc);
      a.NextStep = kKr71100StepWriteError;
      break;
    case kKr71100StepWriteError:
      a.Next = Kr71100CharacteristicWriteRequest(r);
      a.NextStep = kKr71100StepWriteCharacteristic;
      break;
    case kKr71100StepWriteCharacteristic:
      a.Next = TimeStampWriteRequest(context.TimeStamp);
      a.NextStep = kKr71100StepWriteStamp;
      break;
    case kKr71100StepWriteStamp:
      a.Next = CommandWriteRequest();
      a.NextStep = kKr71100StepWriteCommand;
      break;
    case kKr71100StepWriteCommand:
      a.WriteFinished = true;
      break;
    default:
      break;  // not ours: the transaction just ends
  }
  return a;
}

// --- Dataset payload ------------------------------------------------------------------

std::vector<uint8_t> EncodeKr71100Payload(const TDeviceRecord& r) {
  TByteWriter w(TByteOrder::LittleEndian);
  WritePayloadHead(w, r);            // 0-19
  WritePayloadIdentity(w, r);        // 20-48
  WritePayloadSet(w, r.Pc);          // 49-73
  WritePayloadCharacteristic(w, r);  // 74-259
  w.F32(r.OutBegin);                 // 260-263
  w.F32(r.OutEnd);                   // 264-267
  return w.Take();
}

void ApplyKr71100Payload(std::span<const uint8_t> payload, TDeviceRecord& r) {
  if (payload.size() < kKr71100OlderPayloadSize) return;  // refused before it gets here
  TByteReader in(payload.subspan(4), TByteOrder::LittleEndian);
  in.Chars(r.Messstelle);
  TByteReader cfg(payload.subspan(49), TByteOrder::LittleEndian);
  ReadPayloadSet(cfg, r.Pc);
  ReadPayloadCharacteristic(cfg, r);
  // Only the current form carries the adjustable range; the older 260-byte
  // form (and any other length) is read as that form.
  if (payload.size() == kKr71100PayloadSize) {
    r.OutBegin = cfg.F32();
    r.OutEnd = cfg.F32();
  } else {
    r.OutBegin = 0.0f;
    r.OutEnd = 10.0f;
  }
  r.Mode = 1;  // a file holds the PC settings
}
