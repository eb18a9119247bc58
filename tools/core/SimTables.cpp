#include "SimTables.h"

#include <cmath>
#include <initializer_list>

namespace {

struct TInputRow {
  uint8_t Family;
  std::initializer_list<uint8_t> Sensors;  // empty: any other sensor of the family
  TSimButton Button;
  const char* Unit;
};

// clang-format off
const TInputRow kInputs[] = {
  { 0, {8},     TSimButton::INPz,  "%"   },
  { 0, {9, 10}, TSimButton::INmV,  "mV"  },
  { 0, {48},    TSimButton::INOhm, "Ohm" },
  { 0, {},      TSimButton::INoC,  "\u00B0C" },
  { 2, {5},     TSimButton::INOhm, "Ohm" },
  { 2, {6, 7},  TSimButton::INmV,  "mV"  },
  { 2, {8},     TSimButton::INPz,  "%"   },
  { 2, {},      TSimButton::INoC,  "\u00B0C" },  // °F when the user works in °F
};

struct TOutputRow {
  uint8_t Code;
  bool Voltage;
  double Lo, Hi, Factor, Offset;
  const char* ScaleLo;
  const char* ScaleHi;
};

// The "4,0 " of the 4-20 mA row is what the devices' documentation shows
// next to the bar; the other labels use a point.
const TOutputRow kOutputs[] = {
  // Code Voltage Lo   Hi    Factor Offset ScaleLo  ScaleHi
  { 0,   false,  0.0, 20.0, 5.0,   0.0,   "0.0 ",  "20.0 " },
  { 1,   false,  4.0, 20.0, 6.25,  25.0,  "4,0 ",  "20,0 " },
  { 2,   true,   0.0, 10.0, 10.0,  0.0,   "0.0 ",  "10.0 " },
  { 3,   true,   0.0, 5.0,  20.0,  0.0,   "0.0 ",  "5.0 "  },
  { 4,   false,  0.0, 10.0, 10.0,  0.0,   "0.0 ",  "10.0 " },
  { 5,   false,  2.0, 10.0, 12.5,  25.0,  "2.0 ",  "10.0 " },
  { 6,   true,   2.0, 10.0, 12.5,  25.0,  "2.0 ",  "10.0 " },
  { 7,   true,   1.0, 5.0,  25.0,  25.0,  "1.0 ",  "5.0 "  },
};
// clang-format on

constexpr uint8_t kAdjustableVoltage = 8;
constexpr uint8_t kAdjustableCurrent = 9;

TSimOutput FromRow(const TOutputRow& r) {
  TSimOutput o;
  o.Button = r.Voltage ? TSimButton::OUTV : TSimButton::OUTmA;
  o.Unit = r.Voltage ? QStringLiteral("V") : QStringLiteral("mA");
  o.Lo = r.Lo;
  o.Hi = r.Hi;
  o.Factor = r.Factor;
  o.Offset = r.Offset;
  o.ScaleLo = QString::fromLatin1(r.ScaleLo);
  o.ScaleHi = QString::fromLatin1(r.ScaleHi);
  return o;
}

}  // namespace

TSimInput SimInputFor(uint8_t family, uint8_t sensorCode, int tempUnit) {
  for (const auto& row : kInputs) {
    if (row.Family != family) continue;
    bool match = row.Sensors.size() == 0;
    for (uint8_t s : row.Sensors) match = match || s == sensorCode;
    if (!match) continue;
    if (row.Button == TSimButton::INoC && family == 2 && tempUnit == 1)
      return {TSimButton::INoF, QStringLiteral("\u00B0F")};
    return {row.Button, QString::fromUtf8(row.Unit)};
  }
  return {};
}

TSimOutput SimOutputFor(uint8_t outputType, double outLo, double outHi) {
  for (const auto& row : kOutputs)
    if (row.Code == outputType) return FromRow(row);
  TSimOutput o = FromRow(kOutputs[0]);
  const bool adjustable = outputType == kAdjustableVoltage || outputType == kAdjustableCurrent;
  if (adjustable && std::isfinite(outLo) && std::isfinite(outHi) &&
      std::abs(outHi - outLo) > 1e-6) {
    // The window works in mA or V within the device's own output range, so a
    // value can never ask for more than 100 % of the span.
    const bool voltage = outputType == kAdjustableVoltage;
    o.Button = voltage ? TSimButton::OUTV : TSimButton::OUTmA;
    o.Unit = voltage ? QStringLiteral("V") : QStringLiteral("mA");
    o.Lo = std::min(outLo, outHi);
    o.Hi = std::max(outLo, outHi);
    o.Factor = 100.0 / (outHi - outLo);
    o.Offset = o.Factor * outLo;
    o.ScaleLo = QString::asprintf("%.1f ", o.Lo);
    o.ScaleHi = QString::asprintf("%.1f ", o.Hi);
  }
  return o;
}

int TrackPosition(double value, double min, double max) {
  if (max == min) return 0;
  const double p = std::round((value - min) * 100.0 / (max - min));
  if (!(p >= 0.0)) return 0;  // also NaN
  return p > 100.0 ? 100 : static_cast<int>(p);
}

double TrackValue(int position, double min, double max) {
  return (max - min) * position / 100.0 + min;
}
