// The simulated K38R72100 without a line: the write-enable cycle it insists
// on (order and values), its modes, the held sensor set in 5100 and the
// values it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "Device.h"
#include "K38r72100.h"
#include "Model.h"
#include "Options.h"

namespace sim {
namespace {

SimOptions K38(WriteEnableMode mode = WriteEnableMode::kCycle) {
  SimOptions o;
  o.model = "K38R72100";
  o.writeEnable = mode;
  return o;
}

uint8_t Write(Device& d, uint16_t reg, std::vector<uint16_t> values) {
  return d.Write(reg, values, 0.0);
}

const std::vector<uint16_t> kTag(8, 0x4142);

TEST(SimK38r72100, RefusesTheTagUntilTheCycleRanInOrder) {
  Device d(*FindModel("K38R72100"), K38());
  d.PlugSensorSetMemory();
  EXPECT_EQ(d.image().Get(3000), 0x0100);
  EXPECT_EQ(Write(d, 5150, kTag), kWriteProtected);
  // Out of order or with other values: refused, and the tag stays refused.
  EXPECT_NE(Write(d, kWriteEnableKeyRegister, {kWriteEnableKey}), 0);
  EXPECT_NE(Write(d, kWriteEnableRegister, {kWriteEnableConfirm}), 0);
  EXPECT_NE(Write(d, kWriteEnableRegister, {0x1234}), 0);
  EXPECT_EQ(Write(d, 5150, kTag), kWriteProtected);
  // The cycle in order opens the tag.
  EXPECT_EQ(Write(d, kWriteEnableRegister, {kWriteEnableUnlock}), 0);
  EXPECT_EQ(Write(d, kWriteEnableKeyRegister, {kWriteEnableKey}), 0);
  EXPECT_EQ(Write(d, kWriteEnableRegister, {kWriteEnableConfirm}), 0);
  EXPECT_EQ(Write(d, 5150, kTag), 0);
  EXPECT_EQ(d.image().GetText(5150, 16), "ABABABABABABABAB");
}

TEST(SimK38r72100, OpenTakesTheTagAtOnceAndRefusingNever) {
  Device open(*FindModel("K38R72100"), K38(WriteEnableMode::kOpen));
  EXPECT_EQ(Write(open, 5150, kTag), 0);
  Device refusing(*FindModel("K38R72100"), K38(WriteEnableMode::kRefusing));
  EXPECT_EQ(Write(refusing, kWriteEnableRegister, {kWriteEnableUnlock}), 0);
  EXPECT_EQ(Write(refusing, kWriteEnableKeyRegister, {kWriteEnableKey}), 0);
  EXPECT_EQ(Write(refusing, kWriteEnableRegister, {kWriteEnableConfirm}), 0);
  EXPECT_EQ(Write(refusing, 5150, kTag), kWriteProtected);
}

TEST(SimK38r72100, ReportsThePreloadedSetAndKeepsItAcrossAWriteOf5100) {
  Device d(*FindModel("K38R72100"), K38(WriteEnableMode::kOpen));
  d.PlugSensorSetMemory();
  EXPECT_EQ(d.image().High(5100), 0);
  ASSERT_TRUE(PreloadSensorSet(d, 2));
  EXPECT_EQ(d.image().High(5100), 2);
  EXPECT_EQ(Write(d, 5100, {0x0004, 0x0003}), 0);
  EXPECT_EQ(d.image().Get(5100), 0x0204);
}

TEST(SimK38r72100, RefusesValuesItCannotHold) {
  Device d(*FindModel("K38R72100"), K38(WriteEnableMode::kOpen));
  EXPECT_NE(Write(d, 5100, {5}), 0) << "no sensor has code 5";
  EXPECT_EQ(Write(d, 5100, {48}), 0);
  EXPECT_NE(Write(d, 5200, {0x0008}), 0) << "eight outputs only";
  EXPECT_EQ(Write(d, 5200, {0x0107}), 0);
  EXPECT_NE(Write(d, 5207, {2}), 0);
  EXPECT_NE(Write(d, 5106, {1}), 0) << "5106 is read only";
}

}  // namespace
}  // namespace sim
