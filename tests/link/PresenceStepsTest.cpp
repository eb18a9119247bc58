// The identification sequence as a table, fed with fixed answers.
#include <gtest/gtest.h>

#include "LinkTestUtil.h"
#include "PresenceSteps.h"
#include "ProgramState.h"

namespace {

std::optional<TPresenceRequest> Feed(const QByteArray& frame, uint32_t flags = 0) {
  return PresenceAnswer(reinterpret_cast<const uint8_t*>(frame.constData()), flags,
                        static_cast<int>(frame.size()));
}

class PresenceStepsTest : public ::testing::Test {
 protected:
  void SetUp() override { State().Reset(); }
};

TEST_F(PresenceStepsTest, FourTransactionsFillTheIdentification) {
  EXPECT_EQ(PresenceFirstRequest(), (TPresenceRequest{3, {0x0B, 0xB8, 0x00, 0x02}}));
  State().ComStep = kPresenceFirstStep;
  State().DeviceIdent.Firmware = 0x1234;
  State().DeviceIdent.PcMode = 0;

  auto next = Feed(WithCrc("44030402028120"));
  EXPECT_EQ(next, (TPresenceRequest{3, {0x0B, 0xD4, 0x00, 0x01}}));
  EXPECT_EQ(State().ComStep, 2);
  const TDeviceIdent& id = State().DeviceIdent;
  EXPECT_EQ(id.CodeLo, 2);
  EXPECT_EQ(id.CodeHi, 2);
  EXPECT_EQ(id.ExtHi, 0x81);
  EXPECT_EQ(id.ExtLo, 0x20);
  EXPECT_EQ(id.Firmware, 0);  // cleared until its own answer
  EXPECT_EQ(id.PcMode, 1);

  next = Feed(WithCrc("4403020312"));
  EXPECT_EQ(next, (TPresenceRequest{6, {0x13, 0x89, 0xFF, 0xFF}}));
  EXPECT_EQ(id.Firmware, 0x0312);
  EXPECT_EQ(State().ComStep, 3);

  next = Feed(WithCrc("44061389ffff"));
  EXPECT_EQ(next, (TPresenceRequest{3, {0x00, 0x16, 0x00, 0x01}}));
  EXPECT_EQ(State().ComStep, 4);

  next = Feed(WithCrc("4403020000"));
  EXPECT_FALSE(next);
  EXPECT_EQ(State().ComStep, 0);
  EXPECT_EQ(id.PcMode, 0);
}

TEST_F(PresenceStepsTest, ExceptionToRegister22KeepsPcMode) {
  State().ComStep = 4;
  State().DeviceIdent.PcMode = 1;
  EXPECT_FALSE(Feed(WithCrc("448302"), 128));
  EXPECT_EQ(State().DeviceIdent.PcMode, 1);
  EXPECT_EQ(State().ComStep, 0);
}

TEST_F(PresenceStepsTest, UnknownStepEndsTheSequence) {
  for (int step : {0, 5, 102, -1}) {
    State().ComStep = step;
    const TDeviceIdent before = State().DeviceIdent;
    EXPECT_FALSE(Feed(WithCrc("4403020001")));
    EXPECT_EQ(State().ComStep, 0);
    EXPECT_EQ(State().DeviceIdent.CodeLo, before.CodeLo);
  }
}

TEST_F(PresenceStepsTest, BytesTheDeviceDidNotSendReadAsZero) {
  State().ComStep = 1;
  EXPECT_TRUE(Feed(QByteArray::fromHex("ffff")));
  EXPECT_EQ(State().DeviceIdent.CodeLo, 0);
  EXPECT_EQ(State().DeviceIdent.ExtLo, 0);
}

}  // namespace
