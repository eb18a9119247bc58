#pragma once
// Dataset files (".dat"): version byte, payload length, payload, CRC.
//
//   offset 0      1 byte   format version, always 1
//   offset 1      2 bytes  payload length n, low byte first
//   offset 3      n bytes  payload (record image, see the model's codec)
//   offset 3 + n  2 bytes  CRC-16/ARC over bytes 0 ... n + 2, low byte first
//
// The payload starts with CodeLo, CodeHi, ExtLo, ExtHi and the tag, so file
// bytes 3 and 4 always carry the model's device code.

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "DeviceRecord.h"

inline constexpr uint8_t kDatasetVersion = 1;
// Larger files are never datasets: the longest payload is a few hundred bytes.
inline constexpr int kDatasetMaxFileSize = 1024;
inline constexpr int kKr713x0PayloadSize = 260;

// CRC of a dataset file (reflected 0xA001, initial value 0).
uint16_t DatasetCrc(std::span<const uint8_t> bytes);

// Frames a payload into the complete file image.
std::vector<uint8_t> FrameDataset(std::span<const uint8_t> payload);

enum class TDatasetError {
  None,
  ReadFailed,  // "Fehler beim Lesen der Datei!"
  Corrupt,     // "Datei fehlerhaft!"
  Version,     // "Datensatz-Version wird nicht unterstuetzt!"
  WrongModel,  // "Datensatz passt nicht zum Geraet!"
};

// Checks a file image against the framing and the model, in the order the
// messages are given: size, CRC, version, device code, payload size.
// On success `payload` receives the payload bytes.
TDatasetError CheckDataset(std::span<const uint8_t> file, uint8_t codeLo, uint8_t codeHi,
                           size_t minPayload, std::vector<uint8_t>* payload);

// Reads at most kDatasetMaxFileSize + 1 bytes of a file (one more than a
// dataset may have, so an oversized file is recognised). False when the file
// cannot be opened or read.
bool ReadDatasetBytes(const QString& path, std::vector<uint8_t>* bytes);

enum class TDatasetWriteResult { Ok, CreateFailed, WriteFailed };
// Writes the image through a temporary file in the same folder that replaces
// the target only once everything is written and flushed: a failed or
// interrupted save leaves the previous file as it was.
TDatasetWriteResult WriteDatasetBytes(const QString& path, std::span<const uint8_t> bytes);

// --- Blocks the models' payloads share (little-endian) --------------------

class TByteWriter;
class TByteReader;
// CodeLo, CodeHi, ExtLo, ExtHi, the tag: 20 bytes, first in every payload.
void WritePayloadHead(TByteWriter& w, const TDeviceRecord& r);
void ReadPayloadHead(TByteReader& rd, TDeviceRecord& r);
// Time stamp, serial number, device text, firmware, 3029 and the match
// state: 29 bytes.
void WritePayloadIdentity(TByteWriter& w, const TDeviceRecord& r);
void ReadPayloadIdentity(TByteReader& rd, TDeviceRecord& r);
// One parameter set: 25 bytes.
void WritePayloadSet(TByteWriter& w, const TParamSet& s);
void ReadPayloadSet(TByteReader& rd, TParamSet& s);
// Sensor text, range, input and the 21 points of the characteristic: 186 bytes.
void WritePayloadCharacteristic(TByteWriter& w, const TDeviceRecord& r);
void ReadPayloadCharacteristic(TByteReader& rd, TDeviceRecord& r);

// --- The KR71300 / KR71500 / KR71700 / KR71900 payload (260 bytes) ---------

std::vector<uint8_t> EncodeKr713x0Payload(const TDeviceRecord& r);
// Every payload field into `r` (round trips and inspection).
void DecodeKr713x0Payload(std::span<const uint8_t> payload, TDeviceRecord& r);
// What opening a file takes over: the PC-mode set, tag, characteristic data;
// the identification and device information of `r` stay, Mode becomes 1.
void ApplyKr713x0Payload(std::span<const uint8_t> payload, TDeviceRecord& r);
