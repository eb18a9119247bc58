// The dataset-file reader on arbitrary bytes: framing checks for every model
// of the temperature-transmitter family, then the payload decoders.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "DatasetFile.h"
#include "Kr713x0Tables.h"
#include "RecordHelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  for (auto model : {TKr713x0Model::Kr71300, TKr713x0Model::Kr71500, TKr713x0Model::Kr71700,
                     TKr713x0Model::Kr71900}) {
    const TKr713x0ModelInfo& info = Kr713x0Info(model);
    std::vector<uint8_t> payload;
    if (CheckDataset(file, info.CodeLo, info.CodeHi, kKr713x0PayloadSize, &payload) !=
        TDatasetError::None)
      continue;
    TDeviceRecord r;
    SetKr713x0Defaults(r, info.CodeHi);
    ApplyKr713x0Payload(payload, r);
    // A file that passed the checks encodes back to its first 260 bytes.
    const std::vector<uint8_t> again = EncodeKr713x0Payload([&] {
      TDeviceRecord all;
      DecodeKr713x0Payload(payload, all);
      return all;
    }());
    if (!std::equal(again.begin(), again.end(), payload.begin())) __builtin_trap();
  }
  // The decoders must also survive payloads that never passed a check.
  TDeviceRecord r;
  DecodeKr713x0Payload(file, r);
  (void)FixedTextToString(r.Messstelle);
  return 0;
}
