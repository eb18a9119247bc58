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

}  // namespace sim
