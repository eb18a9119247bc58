#include "ModelData.h"

#include <array>

#include "K38r71400Record.h"
#include "K38r71400Strings.h"
#include "K38r71400Transfer.h"
#include "K38r72100Strings.h"
#include "K38r72100Transfer.h"
#include "Kr71100Record.h"
#include "Kr71100Strings.h"
#include "Kr71100Transfer.h"
#include "Kr713x0Strings.h"
#include "Kr713x0Tables.h"
#include "Kr713x0Transfer.h"
#include "ModelTable.h"
#include "RecordHelpers.h"

namespace {

template <typename Steps>
std::unique_ptr<TTransferSteps> Make() {
  return std::make_unique<Steps>();
}

template <TKr713x0Model model>
std::unique_ptr<TTransferSteps> MakeKr713x0() {
  return std::make_unique<TKr713x0TransferSteps>(Kr713x0Info(model));
}

template <TKr713x0Model model>
void SetKr713x0MemberDefaults(TDeviceRecord& record) {
  SetKr713x0Defaults(record, Kr713x0Info(model).CodeHi);
}

// The four temperature transmitters share their texts, file layout and
// chains; the chains differ by the member's tables.
constexpr TDatasetCodec kKr713x0Codec{kKr713x0PayloadSize, EncodeKr713x0Payload,
                                      ApplyKr713x0Payload};

// In the order of the rows (DeviceRowIndex).
const std::array<TModelData, 7> kModels{{
    {kRowK38R71400, K38r71400Strings, Make<TK38r71400TransferSteps>, SetK38r71400Defaults,
     ResetDeviceInfoForRead,
     {kK38r71400PayloadSize, EncodeK38r71400Payload, ApplyK38r71400Payload}},
    {kRowK38R72100, K38r72100Strings, Make<TK72TransferSteps>, SetK72Defaults, ResetDeviceInfoForRead,
     {kK72PayloadSize, EncodeK72Payload, ApplyK72Payload}},
    // The older 260-byte form is the shortest a file may hold; the codec
    // tells it from the current one by its length.
    {kRowKR71100, Kr71100Strings, Make<TKr71100TransferSteps>, SetKr71100Defaults,
     ResetKr71100ForRead,
     {kKr71100OlderPayloadSize, EncodeKr71100Payload, ApplyKr71100Payload}},
    {kRowKR71300, Kr713x0Strings, MakeKr713x0<TKr713x0Model::Kr71300>,
     SetKr713x0MemberDefaults<TKr713x0Model::Kr71300>, ResetDeviceInfoForRead,
     kKr713x0Codec},
    {kRowKR71500, Kr713x0Strings, MakeKr713x0<TKr713x0Model::Kr71500>,
     SetKr713x0MemberDefaults<TKr713x0Model::Kr71500>, ResetDeviceInfoForRead,
     kKr713x0Codec},
    {kRowKR71700, Kr713x0Strings, MakeKr713x0<TKr713x0Model::Kr71700>,
     SetKr713x0MemberDefaults<TKr713x0Model::Kr71700>, ResetDeviceInfoForRead,
     kKr713x0Codec},
    {kRowKR71900, Kr713x0Strings, MakeKr713x0<TKr713x0Model::Kr71900>,
     SetKr713x0MemberDefaults<TKr713x0Model::Kr71900>, ResetDeviceInfoForRead,
     kKr713x0Codec},
}};

}  // namespace

const TModelData* ModelDataForRow(int row) {
  if (row < 0 || row >= static_cast<int>(kModels.size())) return nullptr;
  return &kModels[static_cast<size_t>(row)];
}

TDatasetError ApplyDatasetImage(const TModelData& model, std::span<const uint8_t> file,
                                TDeviceRecord& record) {
  const TModelDescriptor* descriptor = ModelForRow(model.Row);
  if (!descriptor) return TDatasetError::WrongModel;
  std::vector<uint8_t> payload;
  const TDatasetError error = CheckDataset(file, descriptor->CodeLo, descriptor->CodeHi,
                                           model.Codec.PayloadSize, &payload);
  if (error == TDatasetError::WrongModel) record.MatchState = TMatchState::OtherModel;
  if (error != TDatasetError::None) return error;
  record.MatchState = TMatchState::Matches;
  model.Codec.Apply(payload, record);
  return TDatasetError::None;
}

std::vector<uint8_t> DatasetImage(const TModelData& model, const TDeviceRecord& record) {
  TDeviceRecord r = record;
  if (const TModelDescriptor* descriptor = ModelForRow(model.Row)) {
    r.CodeLo = descriptor->CodeLo;
    r.CodeHi = descriptor->CodeHi;
  }
  return FrameDataset(model.Codec.Encode(r));
}
