#pragma once
// The simulation window's dealings with the device, without the window: the
// opening read that finds the sensor, the output and a simulation that may
// already run; the value controls each button shows; the mode and value
// writes. Step codes are the values of State().ComStep.

#include <QString>
#include <cstdint>
#include <optional>

#include "ProgramState.h"
#include "SimTables.h"
#include "ToolRequests.h"

enum TSimStep : int {
  kSimIdle = 0,
  kSimSensorBlock = 1,  // 5100 / 5120, 6 registers: sensor code, input range
  kSimOutputBlock = 2,  // 5200 / 5220: output code (and range)
  kSimState = 3,        // 1000-1004: mode, simulated input, simulated output
  kSimModeWrite = 4,    // answer to a write of register 1000
  kSimValueWrite = 5,   // answer to a write of 1001-1002 or 1003-1004
};

// Range, scale labels and value of the track bar and spin edit.
struct TSimControls {
  double Min = 0.0;
  double Max = 0.0;
  double Value = 0.0;
  QString LabelAnf;  // bottom of the scale
  QString LabelEnd;  // top of the scale
  QString LabelMWZ;  // unit beside the bar
};

class TSimSteps {
 public:
  // Starts the opening read for the identified device.
  TModbusRequest Begin(const TDeviceIdent& ident, int tempUnit);

  struct TAnswer {
    int NextStep = kSimIdle;
    std::optional<TModbusRequest> Request;  // send next, with NextStep
    bool StateRead = false;               // the opening read is complete
    bool Failed = false;                  // this answer of the opening read was unusable
    bool NoCommunication = false;         // answered by another slave address
  };
  TAnswer OnAnswer(int step, const uint8_t* frame, uint32_t flags, int length);

  // The button matching the mode found in the device (OFF for modes the
  // window does not offer).
  TSimButton ButtonForDeviceMode() const;

  // Controls for an input or output button. `fromDevice`: the window mirrors a
  // simulation found running and shows the output scale labels of the table.
  TSimControls InputControls(bool fromDevice) const;
  TSimControls OutputControls(bool fromDevice) const;

  static TModbusRequest ModeRequest(TSimMode mode);
  // The write for a value of the window while `down` is pressed; the value
  // becomes the window's current value of that kind, so pressing the button
  // again shows it. Nothing for buttons without a value.
  std::optional<TModbusRequest> ValueRequest(TSimButton down, double windowValue);

  // Read from the device when the window opens.
  uint8_t SensorCode = 0;
  float InStart = 0.0f;  // in °F when the °F button is the input button
  float InEnd = 0.0f;
  uint8_t OutputType = 0;
  float OutLo = 0.0f;
  float OutHi = 0.0f;
  double SimInput = 0.0;   // window value (°F or °C, mV, %, Ohm)
  double SimOutput = 0.0;  // window value (mA or V)
  uint16_t DeviceMode = kSimModeOff;
  QString InputUnit;
  QString OutputUnit;
  TSimButton InputButton = TSimButton::None;
  TSimButton OutputButton = TSimButton::None;

 private:
  bool InputInF() const { return InputButton == TSimButton::INoF; }
  TDeviceIdent ident_;
  int tempUnit_ = 0;
  TSimOutput output_;
};
