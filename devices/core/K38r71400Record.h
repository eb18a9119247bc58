#pragma once
// The K38R71400's part of the shared record: its defaults and its 57-byte
// dataset payload (framed as every dataset file, DatasetFile.h).
//
//   offset  size  field
//    0       1    CodeLo (0)          28   4    ProgStamp
//    1       1    CodeHi (0)          32   4    SerialNo
//    2       1    ExtLo               36  16    DeviceText
//    3       1    ExtHi               52   2    Firmware
//    4      16    Messstelle          54   2    Word3029
//   20       4    Info20              56   1    MatchState
//   24       4    DipWord
// Multi-byte values little-endian.

#include <cstdint>
#include <span>
#include <vector>

#include "DeviceRecord.h"

inline constexpr size_t kK38r71400PayloadSize = 57;

// Defaults of a new K38R71400 window; the fields only other models use are
// reset as well.
void SetK38r71400Defaults(TDeviceRecord& r);

std::vector<uint8_t> EncodeK38r71400Payload(const TDeviceRecord& r);
// Every payload field into `r` (round trips and inspection).
void DecodeK38r71400Payload(std::span<const uint8_t> payload, TDeviceRecord& r);
// What opening a file takes over: Info20, DipWord and the tag; the
// identification, time stamp and device information of `r` stay.
void ApplyK38r71400Payload(std::span<const uint8_t> payload, TDeviceRecord& r);
