#include "K38r71400Transfer.h"

#include <algorithm>
#include <array>

#include "Kr713x0Transfer.h"
#include "RegisterHelpers.h"

namespace {

void DecodeSerial(const uint8_t* b, TDeviceRecord& r) { DecodeSerialAnswer(b, r); }
void DecodeFirmware(const uint8_t* b, TDeviceRecord& r) { DecodeFirmwareAnswer(b, r); }
void DecodeSwitches(const uint8_t* b, TDeviceRecord& r) { r.Info20 = GetU32BE(b + 3); }
void DecodeWords(const uint8_t* b, TDeviceRecord& r) {
  r.ProgStamp = GetU32BE(b + 3);
  r.DipWord = GetU32BE(b + 7);
}
void DecodeTag(const uint8_t* b, TDeviceRecord& r) { DecodeTagAnswer(b, r.Messstelle); }

struct TReadRow {
  int32_t Step;
  uint16_t Start;
  uint16_t Count;
  void (*Decode)(const uint8_t* frame, TDeviceRecord& r);
};
// clang-format off
constexpr TReadRow kReadChain[] = {
  {kK38StepReadSerial,   3002, 10, DecodeSerial},
  {kK38StepReadFirmware, 3028,  2, DecodeFirmware},
  {kK38StepReadSwitches,   20,  2, DecodeSwitches},
  {kK38StepReadWords,    5002,  4, DecodeWords},
  {kK38StepReadTag,      5150,  8, DecodeTag},
};
// clang-format on

}  // namespace

bool K38AnySwitchOn(const uint8_t* frame, int length) {
  int sum = 0;
  for (int i = 3; i <= 6; ++i) sum += frame && i < length ? frame[i] : 0;
  return sum != 0;
}

TModbusRequest K38WordWriteRequest(uint32_t word) {
  std::array<uint8_t, 4> bytes;
  PutU32BE(bytes.data(), word);
  return WriteRegistersRequest(5004, bytes.data(), 4);
}

TTransferStep TK38r71400TransferSteps::FirstRead() const { return FirstOfReadChain(kReadChain); }

TTransferStep TK38r71400TransferSteps::FirstWrite(const TDeviceRecord&) const {
  // The switches are asked first: with any switch ON the device would not
  // take the word, so nothing may be written.
  return {kK38StepCheckSwitches, ReadRegistersRequest(20, 2)};
}

bool TK38r71400TransferSteps::IsReadStep(int32_t step) const {
  return ReadChainHasStep(kReadChain, step);
}

TStepAction TK38r71400TransferSteps::HandleAnswer(int32_t step, const uint8_t* frame, int length,
                                                  const TTransferContext& context,
                                                  TDeviceRecord& r) const {
  const TAnswerBytes b = PaddedAnswer(frame, length);

  TStepAction a;
  if (AdvanceReadChain(kReadChain, step, a, [&](const TReadRow& row) { row.Decode(b.data(), r); }))
    return a;

  switch (step) {
    case kK38StepCheckSwitches:
      if (K38AnySwitchOn(frame, length)) {
        a.Failed = true;  // nothing written; the window explains why
        break;
      }
      a.Next = K38WordWriteRequest(r.DipWord);
      a.NextStep = kK38StepWriteWord;
      break;
    case kK38StepWriteWord:
      a.Next = TagWriteRequest(r.Messstelle);
      a.NextStep = kK38StepWriteTag;
      break;
    case kK38StepWriteTag:
      a.Next = TimeStampWriteRequest(context.TimeStamp);
      a.NextStep = kK38StepWriteStamp;
      break;
    case kK38StepWriteStamp:
      a.Next = CommandWriteRequest();
      a.NextStep = kK38StepWriteCommand;
      break;
    case kK38StepWriteCommand:
      a.WriteFinished = true;
      break;
    default:
      break;  // not ours: the transaction just ends
  }
  return a;
}
