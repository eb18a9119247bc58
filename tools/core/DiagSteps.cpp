#include "DiagSteps.h"

#include <bit>

#include "DiagTables.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"
#include "Temperature.h"
#include "ToolOpeners.h"
#include "TransferSteps.h"

namespace {

// A device whose DIP switches are not in PC mode runs on the switch set, whose
// registers lie 20 above the PC set.
uint16_t ParamRegister(const TDeviceIdent& ident, uint16_t pcRegister) {
  return ident.PcMode == 0 ? static_cast<uint16_t>(pcRegister + 20) : pcRegister;
}

TDiagAction Send(int step, TModbusRequest request) {
  TDiagAction a;
  a.NextStep = step;
  a.Request = std::move(request);
  return a;
}

// Registers each step asked for; an answer must carry all of them.
int RegistersOf(int step, bool adjustableOutput) {
  switch (step) {
    case kDiagInfoWord:
    case kDiagInfoWord2:
    case kDiagSensorBlock:
    case kDiagOutputPercent:
    case kDiagSerial:
      return 2;
    case kDiagTag:
      return 8;
    case kDiagOutputBlock:
      return adjustableOutput ? 5 : 1;
    case kDiagErrorMode:
    case kDiagStatus:
      return 1;
    case kDiagPollValues:
      return 4;
    default:
      return -1;
  }
}

// The value of a single as a number for the trend and the recording, or none
// where DecodeFloat shows 0 for a marker (high byte 0xFF, not a number, or
// beyond 1e30): the display keeps its 0, the file gets no made-up number.
std::optional<double> MeasuredValue(const uint8_t* p) {
  const double shown = DecodeFloat(p);
  if (shown != 0.0) return shown;
  if (p[0] == 0xFF) return std::nullopt;
  const float raw = std::bit_cast<float>(GetU32BE(p));
  if (raw != 0.0f) return std::nullopt;
  return 0.0;
}

}  // namespace

TDiagAction TDiagSteps::Begin(const TDeviceIdent& ident) {
  ident_ = ident;
  OutputType = ErrorMode = SensorCode = 0;
  OutLo = OutHi = 0.0f;
  InputUnit.clear();
  LastStatus = 0;
  infoWord_ = 0;
  SensorKnown = OutputKnown = ErrorModeKnown = false;
  SerialNo.reset();
  Tag.clear();
  pollPrimary_.reset();
  pollUnit_.clear();
  if (ReadIdentity) return Send(kDiagSerial, ReadRegistersRequest(3002, 2));
  return BeginConfiguration();
}

TDiagAction TDiagSteps::BeginConfiguration() {
  const TDeviceIdent& ident = ident_;
  // The K38R71400 keeps its output configuration in an info word; every other
  // model has the sensor and output blocks.
  if (ident.CodeLo == 0 && ident.CodeHi == 0) return Send(kDiagInfoWord, ReadRegistersRequest(20, 2));
  return Send(kDiagSensorBlock, ReadRegistersRequest(ParamRegister(ident, 5100), 2));
}

TDiagAction TDiagSteps::Poll() { return Send(kDiagPollValues, ReadRegistersRequest(0, 4)); }

TDiagAction TDiagSteps::OnAnswer(int step, const uint8_t* b, uint32_t flags, int length,
                                 int tempUnit, const QString& errorText) {
  if (IsAnswerOfAnotherSlave(flags)) {
    TDiagAction a;
    a.Blank = true;
    a.NoCommunication = true;
    return a;
  }
  const bool adjustable = HasAdjustableOutput(ident_);
  const int count = RegistersOf(step, adjustable);
  const bool usable = count >= 0 && IsReadAnswer(b, flags, length, count);

  // The configuration read goes on to polling whatever the device refuses
  // (an exception for a register its firmware lacks, a cut frame): the live
  // values are worth showing, and what could not be read shows as "-".
  switch (step) {
    case kDiagSerial:
      if (usable) SerialNo = GetU32BE(b + 3);
      return Send(kDiagTag, ReadRegistersRequest(5150, 8));

    case kDiagTag:
      if (usable) {
        std::array<char, 16> tag{};
        DecodeTagAnswer(b, tag);
        Tag = FixedTextToString(tag);
      }
      return BeginConfiguration();

    case kDiagInfoWord:
      infoWord_ = usable ? GetU32BE(b + 3) : 0;
      OutputKnown = ErrorModeKnown = usable && infoWord_ != 0;
      return Send(kDiagInfoWord2, ReadRegistersRequest(5004, 2));

    case kDiagInfoWord2: {
      if (infoWord_ == 0 && usable) {
        infoWord_ = GetU32BE(b + 3);
        OutputKnown = ErrorModeKnown = true;
      }
      OutputType = static_cast<uint8_t>((infoWord_ >> 16) & 3);
      ErrorMode = static_cast<uint8_t>((infoWord_ >> 19) & 1);
      TDiagAction a = Poll();
      a.StartPolling = true;
      return a;
    }

    case kDiagSensorBlock:
      SensorKnown = usable;
      if (usable) SensorCode = b[4];
      return Send(kDiagOutputBlock, ReadRegistersRequest(ParamRegister(ident_, 5200), adjustable ? 5 : 1));

    case kDiagOutputBlock:
      OutputKnown = usable;
      if (usable) {
        OutputType = b[4];
        if (adjustable) {
          OutLo = DecodeFloat(b + 5);
          OutHi = DecodeFloat(b + 9);
        }
      }
      return Send(kDiagErrorMode, ReadRegistersRequest(ParamRegister(ident_, 5207), 1));

    case kDiagErrorMode: {
      ErrorModeKnown = usable;
      if (usable) ErrorMode = b[4];
      TDiagAction a = Poll();
      a.StartPolling = true;
      return a;
    }
    default:
      break;
  }
  if (!usable) {
    // An answer nobody asked for, an exception or a cut frame: show that the
    // values are unknown rather than decoding garbage.
    TDiagAction a;
    a.Blank = true;
    return a;
  }

  switch (step) {
    case kDiagPollValues: {
      const double p = DecodeFloat(b + 3);
      const double c = DecodeFloat(b + 7);
      InputUnit = DiagInputUnit(ident_.CodeLo, SensorCode, tempUnit);
      const bool inputInF = InputUnit == TemperatureUnitText(1);
      TDiagAction a = Send(kDiagStatus, ReadRegistersRequest(17, 1));
      // Without the sensor code the unit, and so the value's meaning, is
      // unknown; the K38R71400 always measures a temperature.
      const bool unitKnown = SensorKnown || ident_.CodeLo == 0;
      pollPrimary_.reset();
      if (unitKnown && MeasuredValue(b + 3)) pollPrimary_ = inputInF ? ToDisplayTemp(p, 1) : p;
      pollUnit_ = InputUnit.trimmed();
      a.Temp = unitKnown
                   ? QString::asprintf("%4.1f", inputInF ? ToDisplayTemp(p, 1) : p) + InputUnit
                   : QStringLiteral("-");
      a.Vergl =
          QString::asprintf("%4.1f", ToDisplayTemp(c, tempUnit)) + TemperatureUnitText(tempUnit);
      return a;
    }

    case kDiagStatus: {
      LastStatus = GetU16BE(b + 3);
      TDiagAction a = Send(kDiagOutputPercent, ReadRegistersRequest(12, 2));
      a.Status = LastStatus;
      return a;
    }

    case kDiagOutputPercent: {
      const double v = DecodeFloat(b + 3);
      const bool errorOut = (LastStatus & kStatusErrorOutput) != 0;
      TDiagAction a;
      TTrendSample& sample = a.Sample.emplace();
      sample.Primary = pollPrimary_;
      sample.PrimaryUnit = pollUnit_;
      sample.OutputPercent = MeasuredValue(b + 3);
      sample.Status = LastStatus;
      if (!OutputKnown || (errorOut && !ErrorModeKnown)) {
        a.Out = QStringLiteral("-");
        return a;
      }
      const TDiagOutput out = DiagOutput(OutputType, ErrorMode, v, OutLo, OutHi);
      a.Out = FormatDiagOutput(out, v, errorOut, errorText);
      // What the output carries: its error value while held there (known
      // without the percentage).
      if (errorOut || sample.OutputPercent) sample.Output = errorOut ? out.ErrorValue : out.Value;
      sample.OutputUnit = out.Unit;
      return a;
    }
  }
  TDiagAction a;
  a.Blank = true;
  return a;
}
