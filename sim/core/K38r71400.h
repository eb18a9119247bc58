#pragma once
// The temperature transmitter K38R71400 of the older series: configured by
// two banks of ten DIP switches (registers 20-21) or, with all switches OFF,
// by the configuration word that software writes (5004-5005). Both words
// have the same layout; the switch word rules when it is not 0.

#include <cstdint>
#include <span>

#include "Model.h"

namespace sim {

std::span<const RegisterBlock> K38r71400Registers();
const ModelBehaviour& K38r71400Behaviour();

// The configuration word of a new configuration window: Pt 100, 4-wire,
// 0 ... 100 °C, 0 ... 20 mA, rising, error high.
inline constexpr uint32_t kK38DefaultWord = 11552;

// The range a word's start and end codes stand for, in °C.
float K38StartOfCode(uint8_t code);
float K38EndOfCode(uint8_t code);

}  // namespace sim
