#pragma once
// What the device side knows of each model, beside its row of the model table
// (common/core/ModelTable.h, which cannot name these types): the unit of its
// own texts, its read and write chains, and what its dataset files hold.
// The model windows read it from here, and so does any other program that
// reads, writes or shows a model's configuration without a window.

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "DatasetFile.h"
#include "DeviceRecord.h"
#include "TransferSteps.h"

class ResourceUnit;

// What a dataset file of a model holds. The payload starts with the device
// code; files with a shorter payload are refused, longer ones (later
// versions) are handed to Apply whole.
struct TDatasetCodec {
  size_t PayloadSize = 0;
  std::vector<uint8_t> (*Encode)(const TDeviceRecord& record) = nullptr;
  // Takes what opening a file takes over into `record`.
  void (*Apply)(std::span<const uint8_t> payload, TDeviceRecord& record) = nullptr;
};

struct TModelData {
  int Row = -1;  // row of the model table, which holds its device code
  // The unit of the model's own texts (the frame's are FrameStrings).
  ResourceUnit& (*Strings)() = nullptr;
  // A fresh pair of read and write chains. A chain may keep what the write
  // in flight has done (the universal transmitter's write-enable cycles), so
  // every user of the chains makes its own.
  std::unique_ptr<TTransferSteps> (*MakeSteps)() = nullptr;
  // The settings of a new window (no file, no device).
  void (*SetDefaults)(TDeviceRecord& record) = nullptr;
  // Resets `record` before a read fills it (identification and device info).
  void (*ResetForRead)(TDeviceRecord& record) = nullptr;
  TDatasetCodec Codec;
};

// The model of row `row` (DeviceRowIndex), nullptr for a row that is none.
const TModelData* ModelDataForRow(int row);

// Opening a dataset file image for the model: checks its framing and model
// and, when it passes, takes its payload over into `record` (MatchState
// included). On an error `record` is left as it was, except that a file of
// another model marks it TMatchState::OtherModel, as the windows show.
TDatasetError ApplyDatasetImage(const TModelData& model, std::span<const uint8_t> file,
                                TDeviceRecord& record);

// The complete dataset file image of `record`. It always carries the model's
// own code, even when the record still holds the identification of a failed
// read (255) or of a device of another model: otherwise nothing could open it.
std::vector<uint8_t> DatasetImage(const TModelData& model, const TDeviceRecord& record);
