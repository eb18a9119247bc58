#pragma once
// Which model a dataset file belongs to, judged from its first bytes only:
// bytes 3 and 4 carry the device code (CodeLo, CodeHi). The full file check
// is the model window's job when it loads the file.
#include <QByteArray>
#include <array>

#include "DeviceTable.h"

// How many leading bytes the probe reads.
inline constexpr int kDatasetProbeBytes = 10;

// Row whose code matches bytes 3/4 of `head` (the last such row), or -1.
// Missing bytes count as 0xFF, which no model code uses, so a file shorter
// than five bytes never matches.
int DetectDeviceRow(const QByteArray& head, const std::array<TDeviceRow, 7>& table);
