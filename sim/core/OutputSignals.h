#pragma once
// The analogue output signals by output code: how a value in percent of span
// becomes a current or voltage, and where the output goes on a sensor error.

#include <cstdint>

namespace sim {

struct OutputSignal {
  uint8_t code;
  double base;           // output at 0 %
  double divisor;        // output = percent / divisor + base
  double errorLevel[4];  // error mode 1, 2, 3, any other (0 = high level on these devices)
};

// Code 0 (0 ... 20 mA) for codes without a row of their own.
const OutputSignal& OutputSignalFor(uint8_t code);

// The output in percent of span that drives the output to its error level.
double ErrorPercent(uint8_t outputCode, uint8_t errorMode);

// The same for the KR71100's adjustable outputs (8 = voltage, 9 = current)
// with their range lo ... hi: error mode 0 drives to 11 V / 22 mA, 1 holds
// the begin, 2 drives to 0, 3 holds the end. A range without span gives 0.
double AdjustableErrorPercent(uint8_t outputCode, uint8_t errorMode, float lo, float hi);

}  // namespace sim
