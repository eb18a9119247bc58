#include "ToolOpeners.h"

#include "ModelTable.h"

namespace {

constexpr uint16_t kFirstFirmwareWithOutputRange = 0x0200;

}  // namespace

std::optional<TToolOpener> ToolOpenerForRow(int row) {
  const TModelDescriptor* model = ModelForRow(row);
  if (!model) return std::nullopt;
  return TToolOpener{model->CodeLo, model->CodeHi, model->ToolsExpectedExt, model->Name,
                     model->Offers.Simulation};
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
