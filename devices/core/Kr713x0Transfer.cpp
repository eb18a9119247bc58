#include "Kr713x0Transfer.h"

#include <algorithm>
#include <array>

#include "RecordHelpers.h"
#include "RegisterHelpers.h"

namespace {

void DecodeSerial(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  r.SerialNo = GetU32BE(b + 3);
  CopyAnswerText(b, 7, r.DeviceText);
}

void DecodeFirmware(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  r.Firmware = GetU16BE(b + 3);
  r.Word3029 = GetU16BE(b + 5);
}

void DecodePcSet(const uint8_t* b, const TKr713x0ModelInfo& info, TDeviceRecord& r) {
  // A sensor code this model does not know is stored as 0.
  r.Pc.SensorCode = SensorIndexForCode(info, b[4]) >= 0 ? b[4] : 0;
  r.Pc.Connection = ConnectionFromDevice(info, b[6]);
  r.Pc.StartTemp = DecodeFloat(b + 7);
  r.Pc.EndTemp = DecodeFloat(b + 11);
  r.Pc.Reg5106 = GetU16BE(b + 15);
  r.Pc.ManTemp = r.Pc.Ofs2Wire = 0.0f;
}

void DecodeDipSet(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  r.DipSet.SensorCode = b[4];
  r.DipSet.Connection = b[6];
  r.DipSet.StartTemp = DecodeFloat(b + 7);
  r.DipSet.EndTemp = DecodeFloat(b + 11);
  r.DipSet.Reg5106 = GetU16BE(b + 15);
  r.DipSet.ManTemp = r.DipSet.Ofs2Wire = 0.0f;
}

void DecodeOutput(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  r.Pc.Kennlinie = b[3];
  r.Pc.Ausgang = b[4];
}

void DecodeError(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  r.Pc.Reg5206 = GetU16BE(b + 3);
  r.Pc.Fehler = b[6];
}

void DecodeDipOutput(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  r.DipSet.Kennlinie = b[3];
  r.DipSet.Ausgang = b[4];
}

void DecodeDipError(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  r.DipSet.Reg5206 = GetU16BE(b + 3);
  r.DipSet.Fehler = b[6];
}

void DecodeTag(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  DecodeTagAnswer(b, r.Messstelle);
}

void DecodeInfo(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  r.Info20 = GetU32BE(b + 3);
  r.Mode = GetU16BE(b + 7);
}

// clang-format off
const TKr713x0ReadStep kReadChain[] = {
  {kStepReadSerial,    3002, 10, DecodeSerial},
  {kStepReadFirmware,  3028,  2, DecodeFirmware},
  {kStepReadPcSet,     5100,  7, DecodePcSet},
  {kStepReadDipSet,    5120,  7, DecodeDipSet},
  {kStepReadOutput,    5200,  1, DecodeOutput},
  {kStepReadError,     5206,  2, DecodeError},
  {kStepReadDipOutput, 5220,  1, DecodeDipOutput},
  {kStepReadDipError,  5226,  2, DecodeDipError},
  {kStepReadTag,       5150,  8, DecodeTag},
  {kStepReadInfo,        20,  3, DecodeInfo},
};
// clang-format on

}  // namespace

std::span<const TKr713x0ReadStep> Kr713x0ReadChain() { return kReadChain; }

bool IsKr713x0ReadStep(int32_t step) { return ReadChainHasStep(kReadChain, step); }

TModbusRequest Kr713x0FirstReadRequest() { return ReadRegistersRequest(kReadChain[0].Start, kReadChain[0].Count); }

TModbusRequest Kr713x0SetWriteRequest(const TDeviceRecord& r) {
  std::array<uint8_t, 12> bytes{};
  bytes[0] = 0;
  bytes[1] = r.Pc.SensorCode;
  bytes[2] = 0;
  bytes[3] = r.Pc.Connection;
  PutFloatBE(bytes.data() + 4, r.Pc.StartTemp);
  PutFloatBE(bytes.data() + 8, r.Pc.EndTemp);
  return WriteRegistersRequest(5100, bytes.data(), 12);
}

TModbusRequest Kr713x0OutputWriteRequest(const TDeviceRecord& r) {
  return WriteRegisterRequest(5200, static_cast<uint16_t>(r.Pc.Kennlinie * 256 + r.Pc.Ausgang));
}

TModbusRequest Kr713x0ErrorWriteRequest(const TDeviceRecord& r) {
  return WriteRegisterRequest(5207, r.Pc.Fehler);
}

TStepAction Kr713x0HandleAnswer(int32_t step, const uint8_t* frame, int length,
                                   const TKr713x0ModelInfo& info, TDeviceRecord& r, bool pcMode,
                                   uint32_t timeStamp) {
  const TAnswerBytes b = PaddedAnswer(frame, length);

  TStepAction a;
  if (AdvanceReadChain(Kr713x0ReadChain(), step, a,
                       [&](const TKr713x0ReadStep& row) { row.Decode(b.data(), info, r); }))
    return a;

  switch (step) {
    case kStepWriteTag:
      if (!pcMode) {
        a.WriteFinished = true;  // DIP mode: the tag is all the device takes
        break;
      }
      a.Next = Kr713x0SetWriteRequest(r);
      a.NextStep = kStepWriteSet;
      break;
    case kStepWriteSet:
      a.Next = Kr713x0OutputWriteRequest(r);
      a.NextStep = kStepWriteOutput;
      break;
    case kStepWriteOutput:
      a.Next = Kr713x0ErrorWriteRequest(r);
      a.NextStep = kStepWriteError;
      break;
    case kStepWriteError:
      a.Next = TimeStampWriteRequest(timeStamp);
      a.NextStep = kStepWriteStamp;
      break;
    case kStepWriteStamp:
      a.Next = CommandWriteRequest();
      a.NextStep = kStepWriteCommand;
      break;
    case kStepWriteCommand:
      a.WriteFinished = true;
      break;
    default:
      break;  // not ours: the transaction just ends
  }
  return a;
}

TTransferStep TKr713x0TransferSteps::FirstRead() const {
  return {kStepReadSerial, Kr713x0FirstReadRequest()};
}

TTransferStep TKr713x0TransferSteps::FirstWrite(const TDeviceRecord& written) const {
  return {kStepWriteTag, TagWriteRequest(written.Messstelle)};
}

bool TKr713x0TransferSteps::IsReadStep(int32_t step) const { return IsKr713x0ReadStep(step); }

TStepAction TKr713x0TransferSteps::HandleAnswer(int32_t step, const uint8_t* frame, int length,
                                                const TTransferContext& context,
                                                TDeviceRecord& record) const {
  return Kr713x0HandleAnswer(step, frame, length, info_, record, context.PcMode,
                             context.TimeStamp);
}
