// The device half of the model table: every row has its parts, a dataset
// image of a record opens again as the same record, and the guards of a file
// of another model or a damaged file hold before anything is taken over.
#include <gtest/gtest.h>

#include "ModelData.h"
#include "ModelTable.h"
#include "ResourceUnit.h"

namespace {

TEST(ModelData, EveryRowRoundTripsItsDatasetImage) {
  for (const TModelDescriptor& model : ModelTable()) {
    SCOPED_TRACE(model.Number);
    const TModelData* data = ModelDataForRow(model.Row);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Row, model.Row);
    ASSERT_TRUE(data->Strings && data->MakeSteps && data->ResetForRead && data->SetDefaults);
    EXPECT_NE(data->MakeSteps(), nullptr);

    TDeviceRecord written;
    data->SetDefaults(written);
    written.Messstelle = {'T', 'T', '-', '1', '0', '1'};
    written.CodeLo = 255;  // a failed read's identification: the image still carries the model's
    const std::vector<uint8_t> image = DatasetImage(*data, written);
    // What the window writes is what the model table says a file of it holds.
    EXPECT_EQ(image, FrameDataset(data->Codec.Encode([&] {
                TDeviceRecord r = written;
                r.CodeLo = model.CodeLo;
                r.CodeHi = model.CodeHi;
                return r;
              }())));

    // Opening takes over the configuration, not every byte of the device's
    // identification, so the second image is the fixed point.
    TDeviceRecord opened;
    data->SetDefaults(opened);
    opened.MatchState = TMatchState::OtherModel;
    ASSERT_EQ(ApplyDatasetImage(*data, image, opened), TDatasetError::None);
    EXPECT_EQ(opened.MatchState, TMatchState::Matches);
    EXPECT_EQ(opened.Messstelle, written.Messstelle);
    const std::vector<uint8_t> reopenedImage = DatasetImage(*data, opened);
    TDeviceRecord again;
    data->SetDefaults(again);
    ASSERT_EQ(ApplyDatasetImage(*data, reopenedImage, again), TDatasetError::None);
    EXPECT_EQ(DatasetImage(*data, again), reopenedImage);
  }
}

TEST(ModelData, RefusedImagesLeaveTheRecordAlone) {
  const TModelData& kr71300 = *ModelDataForRow(kRowKR71300);
  const TModelData& k38r71400 = *ModelDataForRow(kRowK38R71400);
  TDeviceRecord source;
  kr71300.SetDefaults(source);
  const std::vector<uint8_t> image = DatasetImage(kr71300, source);

  TDeviceRecord target;
  k38r71400.SetDefaults(target);
  // Only the mark of the other model's file changes (the file keeps it too).
  TDeviceRecord marked = target;
  marked.MatchState = TMatchState::OtherModel;
  EXPECT_EQ(ApplyDatasetImage(k38r71400, image, target), TDatasetError::WrongModel);
  EXPECT_EQ(target.MatchState, TMatchState::OtherModel);
  EXPECT_EQ(DatasetImage(k38r71400, target), DatasetImage(k38r71400, marked));

  std::vector<uint8_t> damaged = image;
  damaged[damaged.size() / 2] ^= 0x5A;
  TDeviceRecord untouched;
  kr71300.SetDefaults(untouched);
  untouched.Messstelle[0] = 'X';
  const std::vector<uint8_t> kept = DatasetImage(kr71300, untouched);
  EXPECT_EQ(ApplyDatasetImage(kr71300, damaged, untouched), TDatasetError::Corrupt);
  EXPECT_EQ(ApplyDatasetImage(kr71300, std::span(image).first(image.size() - 1), untouched),
            TDatasetError::Corrupt);
  EXPECT_EQ(DatasetImage(kr71300, untouched), kept);
}

TEST(ModelData, NoRowBeyondTheTable) {
  EXPECT_EQ(ModelDataForRow(-1), nullptr);
  EXPECT_EQ(ModelDataForRow(static_cast<int>(ModelTable().size())), nullptr);
}

}  // namespace
