// The diagnosis conversation: configuration reads per model, polling, display
// texts, and what happens to answers that cannot be decoded.
#include <gtest/gtest.h>

#include "DiagSteps.h"
#include "FrameBuilder.h"

namespace {

TDeviceIdent Ident(uint8_t lo, uint8_t hi, uint16_t firmware = 0x0101, uint16_t pcMode = 1) {
  TDeviceIdent id;
  id.CodeLo = lo;
  id.CodeHi = hi;
  id.Firmware = firmware;
  id.PcMode = pcMode;
  return id;
}

struct Read {
  uint16_t reg, count;
};
Read ReadOf(const TDiagAction& a) {
  EXPECT_TRUE(a.Request);
  if (!a.Request) return {0, 0};
  EXPECT_EQ(a.Request->Function, 3);
  const auto& d = a.Request->Data;
  return {static_cast<uint16_t>(d[0] << 8 | d[1]), static_cast<uint16_t>(d[2] << 8 | d[3])};
}

#define EXPECT_READ(action, step, r, n) \
  do {                                  \
    EXPECT_EQ((action).NextStep, step); \
    const Read rd = ReadOf(action);     \
    EXPECT_EQ(rd.reg, r);               \
    EXPECT_EQ(rd.count, n);             \
  } while (0)

TDiagAction Answer(TDiagSteps& s, const TDiagAction& asked, const TAnswerFrame& f,
                   int tempUnit = 0) {
  return s.OnAnswer(asked.NextStep, f.data(), 0, f.length(), tempUnit, "ERROROUT");
}

}  // namespace

TEST(DiagSteps, KR71300ReadsSensorOutputAndErrorModeThenPolls) {
  for (uint16_t pcMode : {uint16_t{1}, uint16_t{0}}) {
    SCOPED_TRACE(pcMode);
    const uint16_t base = pcMode ? 0 : 20;
    TDiagSteps s;
    TDiagAction a = s.Begin(Ident(2, 2, 0x0300, pcMode));
    EXPECT_READ(a, kDiagSensorBlock, 5100 + base, 2);
    a = Answer(s, a, TAnswerFrame::Read({0x0003, 0x0001}));
    EXPECT_EQ(s.SensorCode, 3);
    EXPECT_READ(a, kDiagOutputBlock, 5200 + base, 1);  // count 1: not a KR71100
    a = Answer(s, a, TAnswerFrame::Read({0x0101}));
    EXPECT_EQ(s.OutputType, 1);
    EXPECT_READ(a, kDiagErrorMode, 5207 + base, 1);
    EXPECT_FALSE(a.StartPolling);
    a = Answer(s, a, TAnswerFrame::Read({0x0003}));
    EXPECT_EQ(s.ErrorMode, 3);
    EXPECT_TRUE(a.StartPolling);
    EXPECT_READ(a, kDiagPollValues, 0, 4);
  }
}

TEST(DiagSteps, KR71100ReadsItsOutputRangeFromFirmware0200) {
  struct Case {
    uint16_t firmware;
    const char* shown;
  };
  for (const Case c : {Case{0x0200, "5.00 V (50.0 %)"}, Case{0x01FF, "0.00 V (50.0 %)"}}) {
    SCOPED_TRACE(c.firmware);
    TDiagSteps s;
    TDiagAction a = s.Begin(Ident(2, 0, c.firmware));
    a = Answer(s, a, TAnswerFrame::Read({0x0006, 0}));
    if (c.firmware >= 0x0200) {
      EXPECT_READ(a, kDiagOutputBlock, 5200, 5);
      a = Answer(
          s, a,
          TAnswerFrame::Read({0x0008, FloatHi(2.0f), FloatLo(2.0f), FloatHi(8.0f), FloatLo(8.0f)}));
      EXPECT_FLOAT_EQ(s.OutLo, 2.0f);
      EXPECT_FLOAT_EQ(s.OutHi, 8.0f);
    } else {
      EXPECT_READ(a, kDiagOutputBlock, 5200, 1);
      a = Answer(s, a, TAnswerFrame::Read({0x0008}));
    }
    a = Answer(s, a, TAnswerFrame::Read({0}));
    a = Answer(s, a,
               TAnswerFrame::Read({FloatHi(1.5f), FloatLo(1.5f), FloatHi(20.f), FloatLo(20.f)}));
    EXPECT_EQ(*a.Temp, " 1.5 mV");  // sensor 6 is a millivolt input
    a = Answer(s, a, TAnswerFrame::Read({0}));
    a = Answer(s, a, TAnswerFrame::Read({FloatHi(50.f), FloatLo(50.f)}));
    EXPECT_EQ(*a.Out, c.shown);
  }
}

TEST(DiagSteps, K38R71400TakesItsOutputFromTheInfoWords) {
  // S = register 20-21 unless it reads 0, then 5004-5005; output bits 16-17,
  // error mode bit 19.
  struct Case {
    uint32_t w20, w5004;
    uint8_t output, errorMode;
  };
  const Case cases[] = {{0x000A0000, 0x00000000, 2, 1},
                        {0x00000000, 0x00030000, 3, 0},
                        {0x00010000, 0x00080000, 1, 0},
                        {0x00000000, 0x00000000, 0, 0}};
  for (const auto& c : cases) {
    TDiagSteps s;
    TDiagAction a = s.Begin(Ident(0, 0));
    EXPECT_READ(a, kDiagInfoWord, 20, 2);
    a = Answer(s, a, TAnswerFrame::Read({uint16_t(c.w20 >> 16), uint16_t(c.w20)}));
    EXPECT_READ(a, kDiagInfoWord2, 5004, 2);
    a = Answer(s, a, TAnswerFrame::Read({uint16_t(c.w5004 >> 16), uint16_t(c.w5004)}));
    EXPECT_TRUE(a.StartPolling);
    EXPECT_READ(a, kDiagPollValues, 0, 4);
    EXPECT_EQ(s.OutputType, c.output) << std::hex << c.w20 << " " << c.w5004;
    EXPECT_EQ(s.ErrorMode, c.errorMode) << std::hex << c.w20 << " " << c.w5004;
  }
}

TEST(DiagSteps, PollingCycleShowsValuesStatusAndOutput) {
  TDiagSteps s;
  TDiagAction a = s.Begin(Ident(2, 2));
  a = Answer(s, a, TAnswerFrame::Read({0x0001, 0}));
  a = Answer(s, a, TAnswerFrame::Read({0x0001}));  // 4-20 mA
  a = Answer(s, a, TAnswerFrame::Read({0x0003}));  // error mode 3: 20 mA

  for (int tempUnit : {0, 1}) {
    SCOPED_TRACE(tempUnit);
    a = TDiagSteps::Poll();
    a = Answer(s, a,
               TAnswerFrame::Read({FloatHi(100.f), FloatLo(100.f), FloatHi(-5.f), FloatLo(-5.f)}),
               tempUnit);
    EXPECT_EQ(*a.Temp, tempUnit ? "212.0 \u00B0F" : "100.0 \u00B0C");
    EXPECT_EQ(*a.Vergl, tempUnit ? "23.0 \u00B0F" : "-5.0 \u00B0C");
    EXPECT_READ(a, kDiagStatus, 17, 1);

    a = Answer(s, a, TAnswerFrame::Read({0x0000}));
    EXPECT_EQ(a.Status, 0);
    EXPECT_READ(a, kDiagOutputPercent, 12, 2);
    TDiagAction out = Answer(s, a, TAnswerFrame::Read({FloatHi(50.f), FloatLo(50.f)}));
    EXPECT_EQ(*out.Out, "12.00 mA (50.0 %)");
    EXPECT_EQ(out.NextStep, kDiagIdle);
    EXPECT_FALSE(out.Request);

    // Status with bit 14: the output is held at the error value of mode 3.
    TDiagAction st;
    st.NextStep = kDiagStatus;
    a = Answer(s, st, TAnswerFrame::Read({0x4000}));
    EXPECT_EQ(a.Status, 0x4000);
    out = Answer(s, a, TAnswerFrame::Read({FloatHi(50.f), FloatLo(50.f)}));
    EXPECT_EQ(*out.Out, "20.00 mA (ERROROUT)");
  }
}

TEST(DiagSteps, UnusableAnswersBlankTheValuesAndEndTheStep) {
  TDiagSteps s;
  s.Begin(Ident(2, 2));
  const TAnswerFrame ok4 = TAnswerFrame::Read({1, 2, 3, 4});
  const TAnswerFrame ex = TAnswerFrame::Exception(2);
  const TAnswerFrame shortFrame = TAnswerFrame::Read({1});  // one register where four were asked
  struct Case {
    int step;
    const TAnswerFrame* f;
    uint32_t flags;
  };
  const Case cases[] = {{kDiagPollValues, &ex, 128},
                        {kDiagPollValues, &shortFrame, 0},
                        {kDiagStatus, &ex, 128},
                        {0, &ok4, 0},
                        {3, &ok4, 0},
                        {42, &ok4, 0}};
  for (const auto& c : cases) {
    const TDiagAction a = s.OnAnswer(c.step, c.f->data(), c.flags, c.f->length(), 0, "E");
    EXPECT_TRUE(a.Blank) << c.step;
    EXPECT_EQ(a.NextStep, kDiagIdle) << c.step;
    EXPECT_FALSE(a.Request) << c.step;
    EXPECT_FALSE(a.Temp || a.Out || a.Status) << c.step;
  }
  // A frame cut before its CRC never reads beyond its length.
  const TAnswerFrame cut{{68, 3, 8, 0x42}};
  EXPECT_TRUE(s.OnAnswer(kDiagPollValues, cut.data(), 0, cut.length(), 0, "E").Blank);
}

// A device that refuses a configuration register (a firmware without it)
// still gets polled; only what depends on the refused part shows "-".
TEST(DiagSteps, RefusedConfigurationGoesOnToPollingAndShowsTheUnknownAsDash) {
  const TAnswerFrame ex = TAnswerFrame::Exception(2);
  struct Case {
    int refused;  // configuration step answered with an exception
    bool tempShown, outShown, errorOutShown;
  };
  const Case cases[] = {{kDiagSensorBlock, false, true, true},
                        {kDiagOutputBlock, true, false, false},
                        {kDiagErrorMode, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    TDiagSteps s;
    TDiagAction a = s.Begin(Ident(2, 2));
    const std::pair<int, TAnswerFrame> answers[] = {{kDiagSensorBlock, TAnswerFrame::Read({0x0001, 0})},
                                                    {kDiagOutputBlock, TAnswerFrame::Read({1})},
                                                    {kDiagErrorMode, TAnswerFrame::Read({3})}};
    for (const auto& [step, frame] : answers) {
      ASSERT_EQ(a.NextStep, step);
      const TAnswerFrame& f = step == c.refused ? ex : frame;
      a = s.OnAnswer(step, f.data(), step == c.refused ? 128 : 0, f.length(), 0, "ERROROUT");
      EXPECT_FALSE(a.Blank);
    }
    EXPECT_TRUE(a.StartPolling);
    EXPECT_READ(a, kDiagPollValues, 0, 4);
    a = Answer(s, a, TAnswerFrame::Read({FloatHi(50.f), FloatLo(50.f), FloatHi(20.f), FloatLo(20.f)}));
    EXPECT_EQ(*a.Temp, c.tempShown ? "50.0 \u00B0C" : "-");
    EXPECT_EQ(*a.Vergl, "20.0 \u00B0C");
    const TAnswerFrame percent = TAnswerFrame::Read({FloatHi(50.f), FloatLo(50.f)});
    auto outputWithStatus = [&](uint16_t status) {
      const TAnswerFrame f = TAnswerFrame::Read({status});
      s.OnAnswer(kDiagStatus, f.data(), 0, f.length(), 0, "ERROROUT");
      return *s.OnAnswer(kDiagOutputPercent, percent.data(), 0, percent.length(), 0, "ERROROUT").Out;
    };
    EXPECT_EQ(outputWithStatus(0), c.outShown ? "12.00 mA (50.0 %)" : "-");
    // Output held at its error value: its size needs the error mode.
    EXPECT_EQ(outputWithStatus(0x4000), c.errorOutShown ? "20.00 mA (ERROROUT)" : "-");
  }
  // The K38R71400's info words: both refused leaves the output unknown.
  TDiagSteps s;
  TDiagAction a = s.Begin(Ident(0, 0));
  a = s.OnAnswer(a.NextStep, ex.data(), 128, ex.length(), 0, "E");
  EXPECT_READ(a, kDiagInfoWord2, 5004, 2);
  a = s.OnAnswer(a.NextStep, ex.data(), 128, ex.length(), 0, "E");
  EXPECT_TRUE(a.StartPolling);
  EXPECT_FALSE(s.OutputKnown);
}

// Values another slave sends are never shown as this device's: the window
// treats the device as not answering, in every step.
TEST(DiagSteps, AnswerOfAnotherSlaveMeansNoCommunication) {
  const TAnswerFrame ok4 = TAnswerFrame::Read({1, 2, 3, 4});
  for (int step : {kDiagSensorBlock, kDiagErrorMode, kDiagPollValues, kDiagStatus}) {
    TDiagSteps s;
    s.Begin(Ident(2, 2));
    const TDiagAction a = s.OnAnswer(step, ok4.data(), 2, ok4.length(), 0, "E");
    EXPECT_TRUE(a.NoCommunication) << step;
    EXPECT_FALSE(a.Request || a.Temp || a.Out || a.Status || a.StartPolling) << step;
  }
}

TEST(DiagSteps, ValuesThatAreNotNumbersShowAsZero) {
  TDiagSteps s;
  s.Begin(Ident(2, 2));
  const TAnswerFrame sensor = TAnswerFrame::Read({0x0001, 0});
  s.OnAnswer(kDiagSensorBlock, sensor.data(), 0, sensor.length(), 0, "E");
  const TAnswerFrame f = TAnswerFrame::Read({0x7FC0, 0, 0xFF00, 0});
  const TDiagAction a = s.OnAnswer(kDiagPollValues, f.data(), 0, f.length(), 0, "E");
  EXPECT_EQ(*a.Temp, " 0.0 \u00B0C");
  EXPECT_EQ(*a.Vergl, " 0.0 \u00B0C");
}
