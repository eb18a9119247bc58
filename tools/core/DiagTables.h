#pragma once
// Tables of the diagnosis window: what the status word switches on, which unit
// the primary value carries, and how the output percentage becomes a current
// or voltage (with the value the output is driven to on a sensor error).

#include <QString>
#include <array>
#include <cstdint>

// --- Status register 17 ---------------------------------------------------------
struct TStatusLamp {
  const char* LampName;   // objectName of the lamp
  const char* LabelName;  // objectName of its text
  const char* TextKey;    // resource string of the diag unit
  uint16_t Mask;          // lamp is on when status & Mask is not 0
};
extern const std::array<TStatusLamp, 5> kStatusLamps;

// Bit 14: the output is held at its error value.
inline constexpr uint16_t kStatusErrorOutput = 0x4000;

struct TRgb {
  int R, G, B;
  bool operator==(const TRgb&) const = default;
};
inline constexpr TRgb kPanelGood{174, 242, 187};  // light green: status 0
inline constexpr TRgb kPanelBad{242, 174, 174};   // light red: any status bit
inline TRgb StatusPanelColor(uint16_t status) { return status == 0 ? kPanelGood : kPanelBad; }

// --- Primary value unit -------------------------------------------------------------
// Unit text (with its leading blank) of the primary value for a device family
// (DeviceIdent.CodeLo) and sensor code. Sensors that are not temperature
// sensors carry their own unit; every other one follows the user's
// temperature unit (0 = °C, 1 = °F).
QString DiagInputUnit(uint8_t family, uint8_t sensorCode, int tempUnit);
// " °C" or " °F".
QString TemperatureUnitText(int tempUnit);

// --- Output -----------------------------------------------------------------------------
struct TDiagOutputRow {
  uint8_t Code;
  double Divisor;  // y = V / Divisor + Offset (V in percent of span)
  double Offset;
  const char* Unit;
  bool Adjustable;  // y follows OutLo..OutHi; error values 1 and 3 are OutLo and OutHi
  std::array<double, 4> ErrorValue;  // for ErrorMode 1, 2, 3 and any other
};
// The row of an output code; unknown codes get the 0-20 mA row.
const TDiagOutputRow& DiagOutputRow(uint8_t outputType);

struct TDiagOutput {
  double Value;       // y in mA or V
  double ErrorValue;  // e: what the output shows while the device reports an error
  QString Unit;       // "mA" or "V"
};
TDiagOutput DiagOutput(uint8_t outputType, uint8_t errorMode, double percent, double outLo,
                       double outHi);

// "12.00 mA (50.0 %)", or "20.00 mA (ERROROUT)" while the output is held at its
// error value (errorText is the translated word).
QString FormatDiagOutput(const TDiagOutput& out, double percent, bool errorOutput,
                         const QString& errorText);
