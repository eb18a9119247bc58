#include <algorithm>
#include <cctype>

#include "K38r71400.h"
#include "K38r72100.h"
#include "Kr71100.h"
#include "Kr713x0.h"
#include "Model.h"

namespace sim {

std::span<const Model> AllModels() {
  // Device codes: register 3000 carries CodeHi in its high byte and CodeLo in
  // its low byte. Default sensors are each model's first sensor; the KTY model
  // has no 4-wire connection, so it starts at 3-wire (code 1). The KR71100
  // starts as a newer device (firmware 0x0210, adjustable outputs);
  // --firmware older makes it one without them. The K38R71400 (device code
  // 0/0) is configured by its switch word and configuration word instead of
  // parameter sets; sensor and connection do not apply to it.
  // clang-format off
  static const Model kModels[] = {
    // name       CodeLo CodeHi registers           sensor conn firmware word3029 behaviour
    {"K38R71400", 0,     0,     K38r71400Registers(), 0,   0,   0x0312,  0x1120,  K38r71400Behaviour()},
    {"K38R72100", 0,     1,     K38r72100Registers(), 0,   0,   0x0312,  0x1120,  K38r72100Behaviour()},
    {"KR71100",   2,     0,     Kr71100Registers(), 0,     0,   kNewerFirmware,  0x1370,  Kr71100Behaviour()},
    {"KR71300",   2,     2,     Kr713x0Registers(), 0,     0,   0x0312,  0x1370,  Kr713x0Behaviour()},
    {"KR71500",   2,     4,     Kr713x0Registers(), 2,     0,   0x0312,  0x1370,  Kr713x0Behaviour()},
    {"KR71700",   2,     6,     Kr713x0Registers(), 24,    1,   0x0312,  0x1370,  Kr713x0Behaviour()},
    {"KR71900",   2,     8,     Kr713x0Registers(), 4,     0,   0x0312,  0x1370,  Kr713x0Behaviour()},
  };
  // clang-format on
  return kModels;
}

const Model* FindModel(std::string_view name) {
  auto same = [&](std::string_view a) {
    return a.size() == name.size() &&
           std::equal(a.begin(), a.end(), name.begin(), [](char x, char y) {
             return std::toupper(static_cast<unsigned char>(x)) ==
                    std::toupper(static_cast<unsigned char>(y));
           });
  };
  for (const Model& m : AllModels()) {
    if (same(m.name)) return &m;
  }
  return nullptr;
}

}  // namespace sim
