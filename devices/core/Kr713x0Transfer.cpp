#include "Kr713x0Transfer.h"

#include <algorithm>
#include <array>

#include "RecordHelpers.h"
#include "RegisterHelpers.h"

namespace {

void DecodeSerial(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  DecodeSerialAnswer(b, r);
}

void DecodeFirmware(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  DecodeFirmwareAnswer(b, r);
}

void DecodePcSet(const uint8_t* b, const TKr713x0ModelInfo& info, TDeviceRecord& r) {
  DecodeSetAnswer(b, r.Pc);
  // A sensor code this model does not know is stored as 0.
  r.Pc.SensorCode = SensorIndexForCode(info, b[4]) >= 0 ? b[4] : 0;
  r.Pc.Connection = ConnectionFromDevice(info, b[6]);
}

void DecodeDipSet(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  DecodeSetAnswer(b, r.DipSet);
}

void DecodeOutput(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  DecodeOutputAnswer(b, r.Pc);
}

void DecodeError(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  DecodeErrorAnswer(b, r.Pc);
}

void DecodeDipOutput(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  DecodeOutputAnswer(b, r.DipSet);
}

void DecodeDipError(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  DecodeErrorAnswer(b, r.DipSet);
}

void DecodeTag(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  DecodeTagAnswer(b, r.Messstelle);
}

void DecodeInfo(const uint8_t* b, const TKr713x0ModelInfo&, TDeviceRecord& r) {
  DecodeModeAnswer(b, r);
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

TModbusRequest Kr713x0FirstReadRequest() {
  return ReadRegistersRequest(kReadChain[0].Start, kReadChain[0].Count);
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
      a.Next = SetWriteRequest(r.Pc);
      a.NextStep = kStepWriteSet;
      break;
    case kStepWriteSet:
      a.Next = OutputWriteRequest(r.Pc);
      a.NextStep = kStepWriteOutput;
      break;
    case kStepWriteOutput:
      a.Next = ErrorWriteRequest(r.Pc);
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
  return Kr713x0HandleAnswer(step, frame, length, info_, record, context.PcMode, context.TimeStamp);
}
