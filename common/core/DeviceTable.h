#pragma once
// The built-in table of the seven transmitter models. The row index is the
// model's identity everywhere (selected device, icon, window class).

#include <QString>
#include <array>
#include <cstdint>

struct TDeviceRow {
  QString Name;  // empty in the built-in table, filled from settings at start
  QString Model;
  QString TextDe;
  QString TextEn;
  QString TextFr;
  uint16_t Code = 0;  // low byte = CodeLo, high byte = CodeHi
  QString IconName;
  uint8_t CodeLo() const { return static_cast<uint8_t>(Code & 0xFF); }
  uint8_t CodeHi() const { return static_cast<uint8_t>(Code >> 8); }
};

enum DeviceRowIndex : int {
  kRowK38R71400 = 0,
  kRowK38R72100 = 1,
  kRowKR71100 = 2,
  kRowKR71300 = 3,
  kRowKR71500 = 4,
  kRowKR71700 = 5,
  kRowKR71900 = 6,
};

std::array<TDeviceRow, 7> BuiltInDeviceTable();

// Description of a row in the user-interface language (first two letters of
// the language tag decide: "de" German, "fr" French, anything else English).
QString DeviceDescription(const TDeviceRow& row, const QString& language);
