#include "OutputSignals.h"

namespace sim {
namespace {

// clang-format off
constexpr OutputSignal kSignals[] = {
  // code base  divisor error mode 1, 2, 3, other
  {0,    0.0,  5.0,    {0.0, 0.0,   20.0, 22.0}},  // 0 ... 20 mA
  {1,    4.0,  6.25,   {4.0, 3.5,   20.0, 22.0}},  // 4 ... 20 mA
  {2,    0.0,  10.0,   {0.0, 0.0,   10.0, 11.0}},  // 0 ... 10 V
  {3,    0.0,  20.0,   {0.0, 0.0,   5.0,  5.5}},   // 0 ... 5 V
  {4,    0.0,  10.0,   {0.0, 0.0,   10.0, 11.0}},  // 0 ... 10 mA
  {5,    2.0,  12.5,   {2.0, 1.75,  10.0, 11.0}},  // 2 ... 10 mA
  {6,    2.0,  12.5,   {2.0, 1.75,  10.0, 11.0}},  // 2 ... 10 V
  {7,    1.0,  25.0,   {1.0, 0.875, 5.0,  5.5}},   // 1 ... 5 V
};
// clang-format on

}  // namespace

const OutputSignal& OutputSignalFor(uint8_t code) {
  for (const OutputSignal& s : kSignals) {
    if (s.code == code) return s;
  }
  return kSignals[0];
}

double ErrorPercent(uint8_t outputCode, uint8_t errorMode) {
  const OutputSignal& s = OutputSignalFor(outputCode);
  const int column = errorMode >= 1 && errorMode <= 3 ? errorMode - 1 : 3;
  return (s.errorLevel[column] - s.base) * s.divisor;
}

double AdjustableErrorPercent(uint8_t outputCode, uint8_t errorMode, float lo, float hi) {
  if (hi == lo) return 0.0;
  double level;
  switch (errorMode) {
    case 1: level = lo; break;
    case 2: level = 0.0; break;
    case 3: level = hi; break;
    default: level = outputCode == 8 ? 11.0 : 22.0; break;
  }
  return (level - lo) / (double(hi) - lo) * 100.0;
}

}  // namespace sim
