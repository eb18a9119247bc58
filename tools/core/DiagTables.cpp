#include "DiagTables.h"

#include <initializer_list>

// clang-format off
const std::array<TStatusLamp, 5> kStatusLamps = {{
  // Lamp               Label     Text                        Mask
  { "LEDrangeout",     "Label9", "rsmesswertausserhalbde",  0x8000 },
  { "LEDsensorbruch",  "Label7", "rssensorbrucherkannt",    0x0006 },
  { "LEDparaRange",    "Label5", "rsmessbereichsanfangen",  0x1600 },
  { "LEDparaInput",    "Label6", "rssensortypoderanschlu",  0x0180 },
  { "LEDdeviceError",  "Label8", "rsgeraetefehleraustaus",  0x0860 },
}};
// clang-format on

namespace {

struct TUnitRow {
  uint8_t Family;
  std::initializer_list<uint8_t> Sensors;
  const char* Unit;
};

// clang-format off
// Sensors that do not measure a temperature, per family (0 = K38R, 2 = KR).
const TUnitRow kInputUnits[] = {
  { 0, {8},     " %"   },
  { 0, {9, 10}, " mV"  },
  { 0, {48},    " Ohm" },
  { 2, {5},     " Ohm" },
  { 2, {6, 7},  " mV"  },
  { 2, {8},     " %"   },
};

const TDiagOutputRow kOutputs[] = {
  // Code Divisor Offset Unit  Adjustable  Error value for mode 1 / 2 / 3 / other
  { 0,    5.0,    0.0,   "mA", false,      {0.0, 0.0,   20.0, 22.0} },  // 0-20 mA
  { 1,    6.25,   4.0,   "mA", false,      {4.0, 3.5,   20.0, 22.0} },  // 4-20 mA
  { 2,    10.0,   0.0,   "V",  false,      {0.0, 0.0,   10.0, 11.0} },  // 0-10 V
  { 3,    20.0,   0.0,   "V",  false,      {0.0, 0.0,   5.0,  5.5 } },  // 0-5 V
  { 4,    10.0,   0.0,   "mA", false,      {0.0, 0.0,   10.0, 11.0} },  // 0-10 mA
  { 5,    12.5,   2.0,   "mA", false,      {2.0, 1.75,  10.0, 11.0} },  // 2-10 mA
  { 6,    12.5,   2.0,   "V",  false,      {2.0, 1.75,  10.0, 11.0} },  // 2-10 V
  { 7,    25.0,   1.0,   "V",  false,      {1.0, 0.875, 5.0,  5.5 } },  // 1-5 V
  { 8,    0.0,    0.0,   "V",  true,       {0.0, 0.0,   0.0,  11.0} },  // adjustable voltage
  { 9,    0.0,    0.0,   "mA", true,       {0.0, 0.0,   0.0,  22.0} },  // adjustable current
};
// clang-format on

}  // namespace

QString TemperatureUnitText(int tempUnit) {
  return tempUnit == 1 ? QStringLiteral(" \u00B0F") : QStringLiteral(" \u00B0C");
}

QString DiagInputUnit(uint8_t family, uint8_t sensorCode, int tempUnit) {
  for (const auto& row : kInputUnits) {
    if (row.Family != family) continue;
    for (uint8_t s : row.Sensors)
      if (s == sensorCode) return QString::fromLatin1(row.Unit);
  }
  return TemperatureUnitText(tempUnit);
}

const TDiagOutputRow& DiagOutputRow(uint8_t outputType) {
  for (const auto& row : kOutputs)
    if (row.Code == outputType) return row;
  return kOutputs[0];
}

TDiagOutput DiagOutput(uint8_t outputType, uint8_t errorMode, double percent, double outLo,
                       double outHi) {
  const TDiagOutputRow& row = DiagOutputRow(outputType);
  const size_t mode = (errorMode >= 1 && errorMode <= 3) ? errorMode - 1u : 3u;
  TDiagOutput out{0.0, row.ErrorValue[mode], QString::fromLatin1(row.Unit)};
  if (row.Adjustable) {
    out.Value = outLo + (outHi - outLo) * percent / 100.0;
    if (mode == 0) out.ErrorValue = outLo;
    if (mode == 2) out.ErrorValue = outHi;
  } else {
    out.Value = percent / row.Divisor + row.Offset;
  }
  return out;
}

QString FormatDiagOutput(const TDiagOutput& out, double percent, bool errorOutput,
                         const QString& errorText) {
  if (errorOutput)
    return QString::asprintf("%4.2f ", out.ErrorValue) + out.Unit + " (" + errorText + ")";
  return QString::asprintf("%4.2f ", out.Value) + out.Unit +
         QString::asprintf(" (%4.1f %%)", percent);
}
