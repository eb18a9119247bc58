#pragma once
// The KR71300 / KR71500 / KR71700 / KR71900 family: one register map, two
// parameter sets (PC mode and DIP switches) and a 16-character tag.

#include <span>

#include "Model.h"

namespace sim {

std::span<const RegisterBlock> Kr713x0Registers();
const ModelBehaviour& Kr713x0Behaviour();

}  // namespace sim
