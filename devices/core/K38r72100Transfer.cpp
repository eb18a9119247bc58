#include "K38r72100Transfer.h"

#include <algorithm>
#include <array>

#include "ByteCodec.h"
#include "DatasetFile.h"
#include "K38r72100Tables.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"
#include "TransferSteps.h"

namespace {

void DecodeSerial(const uint8_t* b, TDeviceRecord& r) { DecodeSerialAnswer(b, r); }

void DecodeFirmware(const uint8_t* b, TDeviceRecord& r) { DecodeFirmwareAnswer(b, r); }

void DecodeSet(const uint8_t* b, TDeviceRecord& r) {
  // A sensor code no row knows is kept as the device sent it; the window
  // shows a defined state for it and never indexes its table with it.
  DecodeSetWithExtrasAnswer(b, r.Pc);
}

void DecodeOutput(const uint8_t* b, TDeviceRecord& r) { DecodeOutputAnswer(b, r.Pc); }

void DecodeError(const uint8_t* b, TDeviceRecord& r) { DecodeErrorAnswer(b, r.Pc); }

void DecodeTag(const uint8_t* b, TDeviceRecord& r) { DecodeTagAnswer(b, r.Messstelle); }

struct TReadRow {
  int32_t Step;
  uint16_t Start;
  uint16_t Count;
  void (*Decode)(const uint8_t* frame, TDeviceRecord& r);
};

// clang-format off
const TReadRow kReadChain[] = {
  {kK72StepReadSerial,   3002, 10, DecodeSerial},
  {kK72StepReadFirmware, 3028,  2, DecodeFirmware},
  {kK72StepReadSet,      5100, 11, DecodeSet},
  {kK72StepReadOutput,   5200,  1, DecodeOutput},
  {kK72StepReadError,    5206,  2, DecodeError},
  {kK72StepReadTag,      5150,  8, DecodeTag},
};
// clang-format on

bool IsException(uint32_t flags, const uint8_t* frame, int length) {
  constexpr uint32_t kResultException = 128;  // the master's flag for bit 7 of the function
  return (flags & kResultException) || (length >= 2 && (frame[1] & 0x80));
}

}  // namespace

TTransferStep TK72TransferSteps::FirstRead() const { return FirstOfReadChain(kReadChain); }

TTransferStep TK72TransferSteps::FirstWrite(const TDeviceRecord& written) const {
  cycles_ = 0;
  downloadSet_ = 0;
  return {kK72StepWriteTag, TagWriteRequest(written.Messstelle)};
}

bool TK72TransferSteps::IsReadStep(int32_t step) const {
  return ReadChainHasStep(kReadChain, step);
}

TStepAction TK72TransferSteps::HandleAnswer(int32_t step, const uint8_t* frame, int length,
                                            const TTransferContext& context,
                                            TDeviceRecord& r) const {
  const TAnswerBytes b = PaddedAnswer(frame, length);

  TStepAction a;
  if (AdvanceReadChain(kReadChain, step, a, [&](const TReadRow& row) { row.Decode(b.data(), r); }))
    return a;

  switch (step) {
    case kK72StepWriteTag:
      if (IsException(context.Flags, b.data(), length)) {
        if (cycles_ >= kK72MaxWriteEnableCycles) {
          a.Failed = true;
          break;
        }
        ++cycles_;
        a.Next = WriteRegisterRequest(kK72WriteEnableRegister, kK72WriteEnableUnlock);
        a.NextStep = kK72StepEnableUnlock;
        break;
      }
      a.Next = SetWriteRequest(r.Pc);
      a.NextStep = kK72StepWriteSet;
      break;
    case kK72StepEnableUnlock:
      a.Next = WriteRegisterRequest(kK72WriteEnableKeyRegister, kK72WriteEnableKey);
      a.NextStep = kK72StepEnableKey;
      break;
    case kK72StepEnableKey:
      a.Next = WriteRegisterRequest(kK72WriteEnableRegister, kK72WriteEnableConfirm);
      a.NextStep = kK72StepEnableConfirm;
      break;
    case kK72StepEnableConfirm:
      a.Next = TagWriteRequest(r.Messstelle);
      a.NextStep = kK72StepWriteTag;
      break;
    case kK72StepWriteSet:
      a.Next = ExtrasWriteRequest(r.Pc);
      a.NextStep = kK72StepWriteAnalog;
      break;
    case kK72StepWriteAnalog:
      a.Next =
          WriteRegisterRequest(5200, static_cast<uint16_t>(r.Pc.Kennlinie << 8 | r.Pc.Ausgang));
      a.NextStep = kK72StepWriteOutput;
      break;
    case kK72StepWriteOutput:
      a.Next = WriteRegisterRequest(5207, r.Pc.Fehler);
      a.NextStep = kK72StepWriteError;
      break;
    case kK72StepWriteError:
      a.Next = TimeStampWriteRequest(context.TimeStamp);
      a.NextStep = kK72StepWriteStamp;
      break;
    case kK72StepWriteStamp:
      a.Next = CommandWriteRequest();
      a.NextStep = kK72StepWriteCommand;
      break;
    case kK72StepWriteCommand:
      a.Next = ReadRegistersRequest(5100, 1);
      a.NextStep = kK72StepReadHeldSet;
      break;
    case kK72StepReadHeldSet: {
      if (IsException(context.Flags, b.data(), length)) {
        a.Failed = true;
        break;
      }
      const TK72Sensor* sensor = K72SensorAt(K72SensorIndexForCode(r.Pc.SensorCode));
      const int set = SensorSetToDownload(b[3], sensor ? sensor->SensorSet : 0);
      if (set == 0) {
        a.WriteFinished = true;
        break;
      }
      if (!download_.Load(LoadSensorSetResource(set))) {
        a.Failed = true;  // the program lacks the set: nothing half-written
        break;
      }
      downloadSet_ = set;
      a.Next = TSensorSetDownload::FirstRequest();
      a.NextStep = kStepDownloadEnable;
      break;
    }
    default:
      if (step >= kStepDownloadEnable && step <= kStepDownloadAbort)
        return HandleDownload(step, b.data(), length);
      break;  // not ours: the transaction just ends
  }
  return a;
}

TStepAction TK72TransferSteps::HandleDownload(int32_t step, const uint8_t* frame,
                                              int length) const {
  TStepAction a;
  if (step == kStepDownloadAbort) {
    a.Failed = true;  // the memory is locked again after a refused request
    return a;
  }
  const TSensorSetAction d = download_.HandleAnswer(step, frame, length);
  if (d.Next) {
    a.Next = d.Next;
    a.NextStep = d.NextStep;
    return a;
  }
  if (d.Failed)
    a.Failed = true;
  else
    a.WriteFinished = true;  // the memory was locked again after the last block
  return a;
}

void SetK72Defaults(TDeviceRecord& r) {
  r = TDeviceRecord{};
  r.CodeLo = 0;
  r.CodeHi = 1;
  r.ExtLo = 255;
  r.ExtHi = 0;
  r.Messstelle = BlankFixedText();
  r.DeviceText = BlankFixedText();
  r.Word3029 = 0x1120;
  r.MatchState = TMatchState::Matches;
  r.Pc.SensorCode = 0;
  r.Pc.Connection = 0;
  r.Pc.StartTemp = 0.0f;
  r.Pc.EndTemp = 100.0f;
  r.Pc.Reg5106 = 250;
  r.Pc.Reg5206 = 250;
  r.Mode = 1;
}

std::vector<uint8_t> EncodeK72Payload(const TDeviceRecord& r) {
  TByteWriter w(TByteOrder::LittleEndian);
  WritePayloadHead(w, r);      // 0 ... 19
  WritePayloadIdentity(w, r);  // 20 ... 48
  WritePayloadSet(w, r.Pc);    // 49 ... 73
  return w.Take();
}

void DecodeK72Payload(std::span<const uint8_t> payload, TDeviceRecord& r) {
  TByteReader in(payload, TByteOrder::LittleEndian);
  ReadPayloadHead(in, r);
  ReadPayloadIdentity(in, r);
  ReadPayloadSet(in, r.Pc);
}

void ApplyK72Payload(std::span<const uint8_t> payload, TDeviceRecord& r) {
  TDeviceRecord file;
  DecodeK72Payload(payload, file);
  r.Messstelle = file.Messstelle;
  r.Pc = file.Pc;
  r.Mode = 1;
}
