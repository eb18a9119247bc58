#include "ToolOpeners.h"

#include <array>

namespace {

// clang-format off
// Row order of the device table: K38R71400, K38R72100, KR71100, KR71300,
// KR71500, KR71700, KR71900.
const std::array<TToolOpener, 7> kOpeners = {{
  // CodeLo CodeHi  Ext  ModelName     Simulation
  {  0,     0,      -1,  "k38r71400",  false },
  {  0,     1,      -1,  "k38r72100",  true  },
  {  2,     0,      -1,  "kr71100",    true  },
  {  2,     2,      -1,  "kr71300",    true  },
  {  2,     4,      -1,  "kr71500",    true  },
  {  2,     6,      -1,  "kr71700",    true  },
  {  2,     8,      -1,  "kr71900",    true  },
}};
// clang-format on

constexpr uint16_t kFirstFirmwareWithOutputRange = 0x0200;

}  // namespace

std::optional<TToolOpener> ToolOpenerForRow(int row) {
  if (row < 0 || row >= static_cast<int>(kOpeners.size())) return std::nullopt;
  return kOpeners[static_cast<size_t>(row)];
}

bool DeviceFits(const TDeviceIdent& ident, uint8_t expectedCodeLo, uint8_t expectedCodeHi,
                int32_t expectedExt) {
  if (ident.CodeLo != expectedCodeLo || ident.CodeHi != expectedCodeHi) return false;
  if (expectedExt >= 0) return ident.ExtHi == expectedExt;
  return ident.ExtHi != -static_cast<int64_t>(expectedExt);
}

bool HasAdjustableOutput(const TDeviceIdent& ident) {
  return ident.CodeLo == 2 && ident.CodeHi == 0 && ident.Firmware >= kFirstFirmwareWithOutputRange;
}
