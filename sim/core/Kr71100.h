#pragma once
// The universal transmitter KR71100: resistance thermometers, thermocouples,
// 0 ... 5 kOhm, two millivolt ranges, a potentiometer and an editable
// characteristic; eight fixed outputs and, from firmware 0x0200, an
// adjustable voltage and current output.

#include <span>

#include "Model.h"

namespace sim {

std::span<const RegisterBlock> Kr71100Registers();
const ModelBehaviour& Kr71100Behaviour();

}  // namespace sim
