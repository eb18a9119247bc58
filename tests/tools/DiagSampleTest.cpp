// What the diagnosis conversation gives the trend and the recording: the
// device's serial number and tag when asked for, and each polling cycle's
// values as numbers, with nothing where the device did not tell.
#include <gtest/gtest.h>

#include "DiagSteps.h"
#include "FrameBuilder.h"

namespace {

TDeviceIdent Kr71300() {
  TDeviceIdent id;
  id.CodeLo = 2;
  id.CodeHi = 2;
  id.Firmware = 0x0300;
  return id;
}

uint16_t Reg(const TDiagAction& a) { return a.Request ? uint16_t(a.Request->Data[0] << 8 | a.Request->Data[1]) : 0; }

TDiagAction Answer(TDiagSteps& s, const TDiagAction& asked, const TAnswerFrame& f, int tempUnit = 0) {
  return s.OnAnswer(asked.NextStep, f.data(), 0, f.length(), tempUnit, "ERROROUT");
}

// Configuration: sensor 1 (Pt 1000), 4-20 mA, error mode 3 (20 mA).
TDiagAction Configure(TDiagSteps& s, TDiagAction a) {
  a = Answer(s, a, TAnswerFrame::Read({0x0001, 0}));
  a = Answer(s, a, TAnswerFrame::Read({0x0001}));
  return Answer(s, a, TAnswerFrame::Read({0x0003}));
}

// One polling cycle; returns the action of its last answer.
TDiagAction Cycle(TDiagSteps& s, float primary, uint16_t status, float percent, int tempUnit = 0) {
  TDiagAction a = Answer(s, TDiagSteps::Poll(),
                         TAnswerFrame::Read({FloatHi(primary), FloatLo(primary), 0, 0}), tempUnit);
  EXPECT_FALSE(a.Sample);  // only a complete cycle is a sample
  a = Answer(s, a, TAnswerFrame::Read({status}));
  EXPECT_FALSE(a.Sample);
  return Answer(s, a, TAnswerFrame::Read({FloatHi(percent), FloatLo(percent)}));
}

TEST(DiagSample, IdentityIsReadFirstWhenAskedFor) {
  TDiagSteps s;
  s.ReadIdentity = true;
  TDiagAction a = s.Begin(Kr71300());
  EXPECT_EQ(a.NextStep, kDiagSerial);
  EXPECT_EQ(Reg(a), 3002);
  a = Answer(s, a, TAnswerFrame::Read({0x00BC, 0x614E}));  // 12345678
  EXPECT_EQ(a.NextStep, kDiagTag);
  EXPECT_EQ(Reg(a), 5150);
  a = Answer(s, a, TAnswerFrame::Read({0x5454, 0x2D31, 0x3031, 0, 0, 0, 0, 0}));  // "TT-101"
  EXPECT_EQ(s.SerialNo, 12345678u);
  EXPECT_EQ(s.Tag, "TT-101");
  // Then the configuration as without it.
  EXPECT_EQ(a.NextStep, kDiagSensorBlock);
  EXPECT_EQ(Reg(a), 5100);

  // Refused: unknown, and the run goes on; a new run forgets the old device.
  const TAnswerFrame ex = TAnswerFrame::Exception(2);
  a = s.Begin(Kr71300());
  a = s.OnAnswer(a.NextStep, ex.data(), 128, ex.length(), 0, "E");
  a = s.OnAnswer(a.NextStep, ex.data(), 128, ex.length(), 0, "E");
  EXPECT_FALSE(s.SerialNo);
  EXPECT_TRUE(s.Tag.isEmpty());
  EXPECT_EQ(a.NextStep, kDiagSensorBlock);
}

TEST(DiagSample, CompleteCycleGivesTheValuesAsNumbers) {
  struct TCase {
    float primary;
    uint16_t status;
    float percent;
    int tempUnit;
    double primaryShown, output;
    const char* unit;
  };
  const TCase cases[] = {{50.f, 0, 50.f, 0, 50.0, 12.0, "\u00B0C"},
                         {100.f, 0, 100.f, 1, 212.0, 20.0, "\u00B0F"},
                         // Held at its error value: the output carries 20 mA.
                         {-3.5f, 0x4006, 10.f, 0, -3.5, 20.0, "\u00B0C"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.primary);
    TDiagSteps s;
    Configure(s, s.Begin(Kr71300()));
    const TDiagAction a = Cycle(s, c.primary, c.status, c.percent, c.tempUnit);
    ASSERT_TRUE(a.Sample);
    const TTrendSample& t = *a.Sample;
    EXPECT_FALSE(t.Failed());
    ASSERT_TRUE(t.Primary);
    EXPECT_NEAR(*t.Primary, c.primaryShown, 1e-4);
    EXPECT_EQ(t.PrimaryUnit, c.unit);
    ASSERT_TRUE(t.Output);
    EXPECT_NEAR(*t.Output, c.output, 1e-6);
    EXPECT_EQ(t.OutputUnit, "mA");
    EXPECT_EQ(t.OutputPercent, c.percent);
    EXPECT_EQ(t.Status, c.status);
  }
}

TEST(DiagSample, UnknownConfigurationLeavesTheValueOut) {
  const TAnswerFrame ex = TAnswerFrame::Exception(2);
  // Sensor refused: the primary value has no known unit. Output refused: no
  // current, but the percentage the device gave.
  for (int refused : {kDiagSensorBlock, kDiagOutputBlock}) {
    SCOPED_TRACE(refused);
    TDiagSteps s;
    TDiagAction a = s.Begin(Kr71300());
    const std::pair<int, TAnswerFrame> answers[] = {{kDiagSensorBlock, TAnswerFrame::Read({1, 0})},
                                                    {kDiagOutputBlock, TAnswerFrame::Read({1})},
                                                    {kDiagErrorMode, TAnswerFrame::Read({3})}};
    for (const auto& [step, frame] : answers) {
      const TAnswerFrame& f = step == refused ? ex : frame;
      a = s.OnAnswer(step, f.data(), step == refused ? 128 : 0, f.length(), 0, "E");
    }
    const TDiagAction out = Cycle(s, 50.f, 0, 50.f);
    ASSERT_TRUE(out.Sample);
    EXPECT_EQ(out.Sample->Primary.has_value(), refused != kDiagSensorBlock);
    EXPECT_EQ(out.Sample->Output.has_value(), refused != kDiagOutputBlock);
    EXPECT_EQ(out.Sample->OutputPercent, 50.0);
  }
}

// The device's "no value" markers show as 0.0 on screen; the sample leaves
// them out instead of recording a zero nobody measured.
TEST(DiagSample, MarkerValuesAreLeftOutNotZero) {
  struct TCase {
    uint16_t hi, lo;
    bool kept;
  };
  const TCase cases[] = {{0x7FC0, 0, false},   // not a number
                         {0xFF00, 0, false},   // high byte 0xFF
                         {0x7E96, 0x7699, false},  // 1e38
                         {0, 0, true},         // a real zero
                         {FloatHi(-0.5f), FloatLo(-0.5f), true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.hi);
    TDiagSteps s;
    Configure(s, s.Begin(Kr71300()));
    TDiagAction a = Answer(s, TDiagSteps::Poll(), TAnswerFrame::Read({c.hi, c.lo, 0, 0}));
    a = Answer(s, a, TAnswerFrame::Read({0}));
    const TDiagAction out = Answer(s, a, TAnswerFrame::Read({c.hi, c.lo}));
    ASSERT_TRUE(out.Sample);
    EXPECT_EQ(out.Sample->Primary.has_value(), c.kept);
    EXPECT_EQ(out.Sample->OutputPercent.has_value(), c.kept);
    EXPECT_EQ(out.Sample->Output.has_value(), c.kept);
    EXPECT_EQ(out.Sample->Status, 0);
  }
}

TEST(DiagSample, BrokenCycleGivesNoSample) {
  TDiagSteps s;
  Configure(s, s.Begin(Kr71300()));
  const TAnswerFrame ex = TAnswerFrame::Exception(4);
  for (int step : {kDiagPollValues, kDiagStatus, kDiagOutputPercent}) {
    const TDiagAction a = s.OnAnswer(step, ex.data(), 128, ex.length(), 0, "E");
    EXPECT_TRUE(a.Blank) << step;
    EXPECT_FALSE(a.Sample) << step;
  }
}

}  // namespace
