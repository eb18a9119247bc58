#include "SimSteps.h"

#include <algorithm>

#include "RegisterHelpers.h"
#include "Temperature.h"
#include "ToolOpeners.h"

namespace {

constexpr uint16_t kRegMode = 1000;
constexpr uint16_t kRegInput = 1001;
constexpr uint16_t kRegOutput = 1003;

// A device whose DIP switches are not in PC mode runs on the switch set, whose
// registers lie 20 above the PC set.
uint16_t ParamRegister(const TDeviceIdent& ident, uint16_t pcRegister) {
  return ident.PcMode == 0 ? static_cast<uint16_t>(pcRegister + 20) : pcRegister;
}

QString Scale(double v, const QString& unit) { return QString::asprintf("%4.1f ", v) + unit; }

}  // namespace

TModbusRequest TSimSteps::Begin(const TDeviceIdent& ident, int tempUnit) {
  *this = TSimSteps();
  ident_ = ident;
  tempUnit_ = tempUnit;
  output_ = SimOutputFor(0, 0.0, 0.0);
  return ReadRegistersRequest(ParamRegister(ident, 5100), 6);
}

TSimSteps::TAnswer TSimSteps::OnAnswer(int step, const uint8_t* b, uint32_t flags, int length) {
  TAnswer a;
  if (IsAnswerOfAnotherSlave(flags)) {
    a.NoCommunication = true;
    return a;
  }
  const bool adjustable = HasAdjustableOutput(ident_);
  // A part of the opening read the device refuses (an exception, a cut
  // frame) stays unknown and the read goes on: the window then offers what
  // it knows (no input button without the sensor, no output button without
  // the output) and stays usable.
  switch (step) {
    case kSimSensorBlock: {
      a.NextStep = kSimOutputBlock;
      a.Request = ReadRegistersRequest(ParamRegister(ident_, 5200), adjustable ? 5 : 1);
      if (!IsReadAnswer(b, flags, length, 6)) {
        a.Failed = true;
        return a;
      }
      SensorCode = b[4];
      const TSimInput in = SimInputFor(ident_.CodeLo, SensorCode, tempUnit_);
      InputButton = in.Button;
      InputUnit = in.Unit;
      InStart = DecodeFloat(b + 7);
      InEnd = DecodeFloat(b + 11);
      if (InputInF()) {
        InStart = static_cast<float>(ToDisplayTemp(InStart, 1));
        InEnd = static_cast<float>(ToDisplayTemp(InEnd, 1));
      }
      return a;
    }
    case kSimOutputBlock: {
      a.NextStep = kSimState;
      a.Request = ReadRegistersRequest(kRegMode, 5);
      if (!IsReadAnswer(b, flags, length, adjustable ? 5 : 1)) {
        a.Failed = true;
        return a;
      }
      OutputType = b[4];
      if (adjustable) {
        OutLo = DecodeFloat(b + 5);
        OutHi = DecodeFloat(b + 9);
      }
      output_ = SimOutputFor(OutputType, OutLo, OutHi);
      OutputButton = output_.Button;
      OutputUnit = output_.Unit;
      return a;
    }
    case kSimState: {
      a.StateRead = true;
      if (!IsReadAnswer(b, flags, length, 5)) {
        // No running simulation known: the window starts at "off".
        a.Failed = true;
        return a;
      }
      DeviceMode = GetU16BE(b + 3) & 0xFF;
      SimInput = DecodeFloat(b + 5);
      if (InputInF()) SimInput = ToDisplayTemp(SimInput, 1);
      SimOutput = output_.FromRegister(DecodeFloat(b + 9));
      return a;
    }
    default:
      // Answers to the mode and value writes carry nothing the window needs.
      return a;
  }
}

TSimButton TSimSteps::ButtonForDeviceMode() const {
  switch (DeviceMode) {
    case kSimModeOutput:
      return OutputButton != TSimButton::None ? OutputButton : TSimButton::OFF;
    case kSimModeInput:
      return InputButton != TSimButton::None ? InputButton : TSimButton::OFF;
    case kSimModeRamp:
      return TSimButton::TRAPEZ;
    default:
      return TSimButton::OFF;
  }
}

TSimControls TSimSteps::InputControls(bool fromDevice) const {
  TSimControls c;
  c.Min = std::min(InStart, InEnd);
  c.Max = std::max(InStart, InEnd);
  c.Value = SimInput;
  // The resistance button's scale carries the bare numbers; the unit stands
  // beside the bar anyway.
  const QString unit =
      (!fromDevice && InputButton == TSimButton::INOhm) ? QString() : " " + InputUnit;
  c.LabelAnf = QString::asprintf("%4.1f", c.Min) + unit;
  c.LabelEnd = QString::asprintf("%4.1f", c.Max) + unit;
  c.LabelMWZ = InputUnit;
  return c;
}

TSimControls TSimSteps::OutputControls(bool fromDevice) const {
  TSimControls c;
  c.Min = output_.Lo;
  c.Max = output_.Hi;
  c.Value = SimOutput;
  if (fromDevice) {
    c.LabelAnf = output_.ScaleLo + OutputUnit;
    c.LabelEnd = output_.ScaleHi + OutputUnit;
  } else {
    c.LabelAnf = Scale(c.Min, OutputUnit);
    c.LabelEnd = Scale(c.Max, OutputUnit);
  }
  c.LabelMWZ = OutputUnit;
  return c;
}

TModbusRequest TSimSteps::ModeRequest(TSimMode mode) { return WriteRegisterRequest(kRegMode, mode); }

std::optional<TModbusRequest> TSimSteps::ValueRequest(TSimButton down, double windowValue) {
  if (IsOutputButton(down)) {
    SimOutput = windowValue;
    return WriteFloatRequest(kRegOutput, static_cast<float>(output_.ToRegister(windowValue)));
  }
  if (IsInputButton(down)) {
    SimInput = windowValue;
    const double sent = InputInF() ? FromDisplayTemp(windowValue, 1) : windowValue;
    return WriteFloatRequest(kRegInput, static_cast<float>(sent));
  }
  return std::nullopt;
}
