#pragma once
// Tables of the simulation window: which input button a sensor gets, and how
// a current or voltage in the window becomes the percent-of-span value the
// device's output register holds.

#include <QString>
#include <cstdint>

// The speed buttons of the window, one group.
enum class TSimButton { None, OFF, INPz, INoC, INoF, INmV, INOhm, OUTmA, OUTV, TRAPEZ };

// Simulation modes in register 1000.
enum TSimMode : uint16_t {
  kSimModeOff = 0,
  kSimModeOutput = 1,
  kSimModeInput = 2,
  kSimModeRamp = 4
};

inline bool IsInputButton(TSimButton b) {
  return b == TSimButton::INPz || b == TSimButton::INoC || b == TSimButton::INoF ||
         b == TSimButton::INmV || b == TSimButton::INOhm;
}
inline bool IsOutputButton(TSimButton b) { return b == TSimButton::OUTmA || b == TSimButton::OUTV; }

struct TSimInput {
  TSimButton Button = TSimButton::None;
  QString Unit;  // "%", "mV", "Ohm", "°C", "°F" or empty
};
// Input button and unit for a device family (DeviceIdent.CodeLo) and sensor
// code. KR temperature sensors follow the user's unit (1 = °F); the K38R
// models always simulate in °C.
TSimInput SimInputFor(uint8_t family, uint8_t sensorCode, int tempUnit);

struct TSimOutput {
  TSimButton Button = TSimButton::OUTmA;
  QString Unit;     // "mA" or "V"
  double Lo = 0.0;  // window range
  double Hi = 20.0;
  double Factor = 5.0;  // register value = window value * Factor - Offset
  double Offset = 0.0;
  QString ScaleLo;  // scale labels shown when the device already simulates
  QString ScaleHi;  // its output (the unit follows)

  double ToRegister(double windowValue) const { return windowValue * Factor - Offset; }
  double FromRegister(double registerValue) const { return (registerValue + Offset) / Factor; }
};
// Output conversion of an output code. Codes 8 and 9 (KR71100 from firmware
// 0x0200) follow the device's adjustable range outLo..outHi; without a usable
// range they fall back to 0-20 mA like any unknown code.
TSimOutput SimOutputFor(uint8_t outputType, double outLo, double outHi);

// Track bar position 0..100 of a value within min..max (0 for an empty range)
// and the value of a position.
int TrackPosition(double value, double min, double max);
double TrackValue(int position, double min, double max);
