#pragma once
// The communication values of the settings store (QSettings "OEM"/"VESTRIN"):
// `COMdialog`, `Port`, `COMconfirmed`, `VerifyAfterWrite`, and `FrameGapOnly`, which only an
// installer or administrator sets (the program never writes it). Booleans are
// written as the numbers 0 and 1 and read as true when not 0; "true"/"false"
// written by hand or by an older tool are understood as well. Anything else
// counts as absent.

#include <QString>
#include <optional>

class QSettings;

inline constexpr const char* kKeyComDialog = "COMdialog";
inline constexpr const char* kKeyPort = "Port";
inline constexpr const char* kKeyComConfirmed = "COMconfirmed";
// 1 (default): after a write the model window reads the device back and
// reports the fields it did not take.
inline constexpr const char* kKeyVerifyAfterWrite = "VerifyAfterWrite";
// 1: every answer ends with the 25 ms frame gap, also when its length tells
// its end earlier (for an adapter that splits answers oddly). Default 0.
inline constexpr const char* kKeyFrameGapOnly = "FrameGapOnly";

std::optional<bool> ReadSettingsBool(const QSettings& settings, const QString& key);
std::optional<QString> ReadSettingsString(const QSettings& settings, const QString& key);
void WriteSettingsBool(QSettings& settings, const QString& key, bool value);
