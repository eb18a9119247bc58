#include "K38r71400Record.h"

#include "ByteCodec.h"
#include "DatasetFile.h"
#include "RecordHelpers.h"

void SetK38r71400Defaults(TDeviceRecord& r) {
  r = TDeviceRecord{};
  r.CodeLo = 0;
  r.CodeHi = 0;
  r.ExtLo = 255;
  r.ExtHi = 0;
  r.Messstelle = BlankFixedText();
  r.Info20 = r.DipWord = r.ProgStamp = r.SerialNo = 0;
  r.DeviceText = BlankFixedText();
  r.Firmware = 0;
  r.Word3029 = 0x1120;
  r.MatchState = TMatchState::Matches;
  // Fields of the other models, as this window leaves them.
  for (TParamSet* set : {&r.Pc, &r.DipSet}) {
    *set = TParamSet{};
    set->StartTemp = 0.0f;
    set->EndTemp = 100.0f;
    set->Reg5106 = set->Reg5206 = 250;
  }
}

std::vector<uint8_t> EncodeK38r71400Payload(const TDeviceRecord& r) {
  TByteWriter w(TByteOrder::LittleEndian);
  WritePayloadHead(w, r);      // 0 ... 19
  w.U32(r.Info20);             // 20
  w.U32(r.DipWord);            // 24
  WritePayloadIdentity(w, r);  // 28 ... 56
  return w.Take();
}

void DecodeK38r71400Payload(std::span<const uint8_t> payload, TDeviceRecord& r) {
  TByteReader rd(payload, TByteOrder::LittleEndian);
  ReadPayloadHead(rd, r);
  r.Info20 = rd.U32();
  r.DipWord = rd.U32();
  ReadPayloadIdentity(rd, r);
}

void ApplyK38r71400Payload(std::span<const uint8_t> payload, TDeviceRecord& r) {
  TDeviceRecord file;
  DecodeK38r71400Payload(payload, file);
  r.Info20 = file.Info20;
  r.DipWord = file.DipWord;
  r.Messstelle = file.Messstelle;
}
