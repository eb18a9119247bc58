/*
 * Converts device records to and from dataset files. Saving encodes the record into a payload,
 * frames it with version, length and CRC, and writes the image atomically; opening reads the
 * bytes, checks them and only then decodes the payload. The payload is built from blocks whose
 * write and read functions must handle the same fields in the same order, because nothing in the
 * data marks where a field begins.
 */
#include "DatasetFile.h"

#include <QFile>

#include "AtomicFile.h"
#include "ByteCodec.h"
#include "Crc16.h"

uint16_t DatasetCrc(std::span<const uint8_t> bytes) {
  return Crc16(bytes.data(), bytes.size(), kCrcInitFile);
}

std::vector<uint8_t> FrameDataset(std::span<const uint8_t> payload) {
  // The 5 extra bytes are the version, the two length bytes and the two CRC bytes.
  TByteWriter w(TByteOrder::LittleEndian, payload.size() + 5);
  w.U8(kDatasetVersion);
  w.U16(static_cast<uint16_t>(payload.size()));
  w.Raw(payload);
  // Taken before the CRC is appended, so it covers version, length and payload but not itself.
  const uint16_t crc = DatasetCrc(w.Bytes());
  w.U16(crc);
  return w.Take();
}

TDatasetError CheckDataset(std::span<const uint8_t> file, uint8_t codeLo, uint8_t codeHi,
                           size_t minPayload, std::vector<uint8_t>* payload) {
  const size_t n = file.size();
  if (n > static_cast<size_t>(kDatasetMaxFileSize)) return TDatasetError::Corrupt;
  // The length bytes at offsets 1 and 2 can be read only after this check.
  if (n <= 3) return TDatasetError::Corrupt;
  // A 260-byte payload has length bytes 4 and 1: 4 + 256 + 5 = 265 bytes in the file. Equality
  // also guarantees at least 5 bytes, so the subtractions below cannot wrap around.
  const size_t expected = file[1] + 256u * file[2] + 5u;
  if (n != expected) return TDatasetError::Corrupt;
  const uint16_t crc = DatasetCrc(file.first(n - 2));
  if (file[n - 2] != (crc & 0xFF) || file[n - 1] != (crc >> 8)) return TDatasetError::Corrupt;
  // Tested after the CRC, so a damaged version byte is reported as Corrupt and not as an
  // unsupported version.
  if (file[0] != kDatasetVersion) return TDatasetError::Version;
  const std::span<const uint8_t> body = file.subspan(3, n - 5);
  // A payload of 0 or 1 bytes can pass the framing checks but has no complete device code to
  // compare.
  if (body.size() < 2) return TDatasetError::Corrupt;
  if (body[0] != codeLo || body[1] != codeHi) return TDatasetError::WrongModel;
  // A payload shorter than the model's would leave fields undefined.
  if (body.size() < minPayload) return TDatasetError::Corrupt;
  // The output is optional and stays untouched on every error.
  if (payload) payload->assign(body.begin(), body.end());
  return TDatasetError::None;
}

bool ReadDatasetBytes(const QString& path, std::vector<uint8_t>* bytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = f.read(kDatasetMaxFileSize + 1);
  // A failed read can return an empty array just as an empty file does; the error state tells them
  // apart. An empty file succeeds here and is refused later by CheckDataset.
  if (f.error() != QFileDevice::NoError) return false;
  bytes->assign(data.begin(), data.end());
  return true;
}

TDatasetWriteResult WriteDatasetBytes(const QString& path, std::span<const uint8_t> bytes) {
  switch (WriteFileAtomically(
      path, std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    case TAtomicWriteResult::Ok:
      return TDatasetWriteResult::Ok;
    case TAtomicWriteResult::CreateFailed:
      return TDatasetWriteResult::CreateFailed;
    case TAtomicWriteResult::WriteFailed:
      break;
  }
  return TDatasetWriteResult::WriteFailed;
}

// The numbers are offsets in the payload; in the file each lies 3 bytes further on.
void WritePayloadHead(TByteWriter& w, const TDeviceRecord& r) {
  w.U8(r.CodeLo);         // 0
  w.U8(r.CodeHi);         // 1
  w.U8(r.ExtLo);          // 2
  w.U8(r.ExtHi);          // 3
  w.Chars(r.Messstelle);  // 4
}

void ReadPayloadHead(TByteReader& rd, TDeviceRecord& r) {
  r.CodeLo = rd.U8();
  r.CodeHi = rd.U8();
  r.ExtLo = rd.U8();
  r.ExtHi = rd.U8();
  rd.Chars(r.Messstelle);
}

// Offsets marked with + count from the start of the block, so a model can place it anywhere in its
// payload.
void WritePayloadIdentity(TByteWriter& w, const TDeviceRecord& r) {
  w.U32(r.ProgStamp);                        // +0
  w.U32(r.SerialNo);                         // +4
  w.Chars(r.DeviceText);                     // +8
  w.U16(r.Firmware);                         // +24
  w.U16(r.Word3029);                         // +26
  w.U8(static_cast<uint8_t>(r.MatchState));  // +28
}

void ReadPayloadIdentity(TByteReader& rd, TDeviceRecord& r) {
  r.ProgStamp = rd.U32();
  r.SerialNo = rd.U32();
  rd.Chars(r.DeviceText);
  r.Firmware = rd.U16();
  r.Word3029 = rd.U16();
  r.MatchState = static_cast<TMatchState>(rd.U8());
}

void WritePayloadSet(TByteWriter& w, const TParamSet& s) {
  w.U8(s.SensorCode);  // +0
  w.U8(s.Connection);  // +1
  w.F32(s.StartTemp);  // +2
  w.F32(s.EndTemp);    // +6
  w.U16(s.Reg5106);    // +10
  w.F32(s.ManTemp);    // +12
  w.F32(s.Ofs2Wire);   // +16
  w.U8(s.Kennlinie);   // +20
  w.U8(s.Ausgang);     // +21
  w.U16(s.Reg5206);    // +22
  w.U8(s.Fehler);      // +24
}

void ReadPayloadSet(TByteReader& rd, TParamSet& s) {
  s.SensorCode = rd.U8();
  s.Connection = rd.U8();
  s.StartTemp = rd.F32();
  s.EndTemp = rd.F32();
  s.Reg5106 = rd.U16();
  s.ManTemp = rd.F32();
  s.Ofs2Wire = rd.F32();
  s.Kennlinie = rd.U8();
  s.Ausgang = rd.U8();
  s.Reg5206 = rd.U16();
  s.Fehler = rd.U8();
}

void WritePayloadCharacteristic(TByteWriter& w, const TDeviceRecord& r) {
  w.Chars(r.SensorText);                     // +0
  w.U8(r.CharRange);                         // +16
  w.U8(r.CharInput);                         // +17
  // 21 points of 8 bytes after the first 18 bytes give the block's 186 bytes.
  for (const TCharPoint& p : r.CharTable) {  // +18, 8 bytes each
    w.I32(p.Temp);
    w.F32(p.Value);
  }
}

void ReadPayloadCharacteristic(TByteReader& rd, TDeviceRecord& r) {
  rd.Chars(r.SensorText);
  r.CharRange = rd.U8();
  r.CharInput = rd.U8();
  for (TCharPoint& p : r.CharTable) {
    p.Temp = rd.I32();
    p.Value = rd.F32();
  }
}

std::vector<uint8_t> EncodeKr713x0Payload(const TDeviceRecord& r) {
  TByteWriter w(TByteOrder::LittleEndian);
  WritePayloadHead(w, r);            // 0 ... 19
  WritePayloadIdentity(w, r);        // 20 ... 48
  WritePayloadSet(w, r.Pc);          // 49 ... 73
  WritePayloadCharacteristic(w, r);  // 74 ... 259
  return w.Take();
}

// Needs the full 260 bytes, which CheckDataset ensures when given that size as minPayload; bytes
// beyond them are not used.
void DecodeKr713x0Payload(std::span<const uint8_t> payload, TDeviceRecord& r) {
  TByteReader rd(payload, TByteOrder::LittleEndian);
  ReadPayloadHead(rd, r);
  ReadPayloadIdentity(rd, r);
  ReadPayloadSet(rd, r.Pc);
  ReadPayloadCharacteristic(rd, r);
}

void ApplyKr713x0Payload(std::span<const uint8_t> payload, TDeviceRecord& r) {
  // Decoding goes into a scratch record because the payload also carries device code, serial
  // number and firmware, which would otherwise overwrite those of r.
  TDeviceRecord file;
  DecodeKr713x0Payload(payload, file);
  r.Pc = file.Pc;
  r.Messstelle = file.Messstelle;
  r.SensorText = file.SensorText;
  r.CharRange = file.CharRange;
  r.CharInput = file.CharInput;
  r.CharTable = file.CharTable;
  r.Mode = 1;
}
