#pragma once
// Helpers around the shared record: its fixed 16-character texts and the
// resets every model window performs.

#include <QString>
#include <array>

#include "DeviceRecord.h"

using TFixedText = std::array<char, 16>;

// The characters up to the first NUL (at most 16), one byte per character.
QString FixedTextToString(const TFixedText& text);
// The first 16 characters of `s`, NUL-padded; characters outside Latin-1
// become '?', because the device keeps one byte per character.
void SetFixedText(TFixedText& text, const QString& s);
// One blank followed by NULs: the text of a fresh record.
TFixedText BlankFixedText();

// Identification and device information before a read: the previous device's
// values must not survive a read that stops part way.
void ResetDeviceInfoForRead(TDeviceRecord& r);

// Defaults of a KR71300 / KR71500 / KR71700 / KR71900 window.
void SetKr713x0Defaults(TDeviceRecord& r, uint8_t codeHi);
// A temperature transmitter running on its DIP switches: the set they select
// becomes the PC set the window edits, saves and writes (sensor, connection,
// range, characteristic, output, error behaviour).
void TakeOverDipSet(TDeviceRecord& r);
