// The simulation window's opening read, the controls of its buttons and the
// values it writes.
#include <gtest/gtest.h>

#include "FrameBuilder.h"
#include "RegisterHelpers.h"
#include "SimSteps.h"

namespace {

TDeviceIdent Ident(uint8_t lo, uint8_t hi, uint16_t firmware = 0x0101, uint16_t pcMode = 1) {
  TDeviceIdent id;
  id.CodeLo = lo;
  id.CodeHi = hi;
  id.Firmware = firmware;
  id.PcMode = pcMode;
  return id;
}

uint16_t RegOf(const TModbusRequest& r) { return static_cast<uint16_t>(r.Data[0] << 8 | r.Data[1]); }
uint16_t CountOf(const TModbusRequest& r) {
  return static_cast<uint16_t>(r.Data[2] << 8 | r.Data[3]);
}
float FloatOf(const TModbusRequest& r) {
  EXPECT_EQ(r.Function, 16);
  EXPECT_EQ(r.Data.size(), 9u);
  EXPECT_EQ(CountOf(r), 2);
  EXPECT_EQ(r.Data[4], 4);
  return DecodeFloat(r.Data.data() + 5);
}

// Runs the opening read of a device with the given blocks; returns the steps.
struct Device {
  TDeviceIdent ident = Ident(2, 2);
  uint16_t sensor = 1;
  float start = 0.f, end = 100.f;
  uint16_t output = 1;
  float outLo = 0.f, outHi = 0.f;
  uint16_t mode = 0;
  float simIn = 0.f, simOut = 0.f;
};

TSimSteps Open(const Device& d, int tempUnit,
               std::vector<std::pair<uint16_t, uint16_t>>* reads = nullptr) {
  TSimSteps s;
  TModbusRequest r = s.Begin(d.ident, tempUnit);
  if (reads) reads->push_back({RegOf(r), CountOf(r)});
  auto a = s.OnAnswer(kSimSensorBlock,
                      TAnswerFrame::Read({d.sensor, 0, FloatHi(d.start), FloatLo(d.start),
                                          FloatHi(d.end), FloatLo(d.end)})
                          .data(),
                      0, 17);
  EXPECT_EQ(a.NextStep, kSimOutputBlock);
  if (reads) reads->push_back({RegOf(*a.Request), CountOf(*a.Request)});
  const TAnswerFrame out = CountOf(*a.Request) == 5
                               ? TAnswerFrame::Read({d.output, FloatHi(d.outLo), FloatLo(d.outLo),
                                                     FloatHi(d.outHi), FloatLo(d.outHi)})
                               : TAnswerFrame::Read({d.output});
  a = s.OnAnswer(kSimOutputBlock, out.data(), 0, out.length());
  EXPECT_EQ(a.NextStep, kSimState);
  if (reads) reads->push_back({RegOf(*a.Request), CountOf(*a.Request)});
  const TAnswerFrame st = TAnswerFrame::Read(
      {d.mode, FloatHi(d.simIn), FloatLo(d.simIn), FloatHi(d.simOut), FloatLo(d.simOut)});
  a = s.OnAnswer(kSimState, st.data(), 0, st.length());
  EXPECT_TRUE(a.StateRead);
  EXPECT_FALSE(a.Request);
  return s;
}

}  // namespace

TEST(SimSteps, OpeningReadUsesTheActiveParameterSet) {
  struct Case {
    TDeviceIdent ident;
    std::vector<std::pair<uint16_t, uint16_t>> reads;
  };
  const Case cases[] = {
      {Ident(2, 2, 0x0300, 1), {{5100, 6}, {5200, 1}, {1000, 5}}},
      {Ident(2, 2, 0x0300, 0), {{5120, 6}, {5220, 1}, {1000, 5}}},
      {Ident(2, 0, 0x0200, 1), {{5100, 6}, {5200, 5}, {1000, 5}}},
      {Ident(2, 0, 0x01FF, 1), {{5100, 6}, {5200, 1}, {1000, 5}}},
      {Ident(0, 1, 0x0300, 0), {{5120, 6}, {5220, 1}, {1000, 5}}},
  };
  for (const auto& c : cases) {
    Device d;
    d.ident = c.ident;
    std::vector<std::pair<uint16_t, uint16_t>> reads;
    Open(d, 0, &reads);
    EXPECT_EQ(reads, c.reads) << int(c.ident.CodeLo) << "/" << int(c.ident.CodeHi);
  }
}

TEST(SimSteps, RunningOutputSimulationIsMirroredInMilliamps) {
  Device d;
  d.output = 1;  // 4-20 mA
  d.mode = 1;
  d.simOut = 50.0f;
  const TSimSteps s = Open(d, 0);
  EXPECT_EQ(s.ButtonForDeviceMode(), TSimButton::OUTmA);
  EXPECT_NEAR(s.SimOutput, 12.0, 1e-6);
  const TSimControls mirrored = s.OutputControls(true);
  EXPECT_EQ(mirrored.LabelAnf, "4,0 mA");
  EXPECT_EQ(mirrored.LabelEnd, "20,0 mA");
  EXPECT_EQ(mirrored.LabelMWZ, "mA");
  EXPECT_DOUBLE_EQ(mirrored.Min, 4.0);
  EXPECT_DOUBLE_EQ(mirrored.Max, 20.0);
  const TSimControls clicked = s.OutputControls(false);
  EXPECT_EQ(clicked.LabelAnf, " 4.0 mA");
  EXPECT_EQ(clicked.LabelEnd, "20.0 mA");
}

TEST(SimSteps, DeviceModeChoosesTheButton) {
  struct Case {
    uint16_t modeWord;
    uint16_t output;
    TSimButton button;
  };
  const Case cases[] = {
      {0, 1, TSimButton::OFF},  {1, 7, TSimButton::OUTV},
      {2, 1, TSimButton::INoC}, {4, 1, TSimButton::TRAPEZ},
      {3, 1, TSimButton::OFF},  {0x0102, 1, TSimButton::INoC}};  // high byte ignored
  for (const auto& c : cases) {
    Device d;
    d.mode = c.modeWord;
    d.output = c.output;
    EXPECT_EQ(Open(d, 0).ButtonForDeviceMode(), c.button) << c.modeWord;
  }
}

TEST(SimSteps, FahrenheitConvertsRangeAndValuesBothWays) {
  Device d;
  d.start = 0.f;
  d.end = 200.f;
  d.mode = 2;
  d.simIn = 100.f;
  TSimSteps s = Open(d, 1);
  EXPECT_EQ(s.InputButton, TSimButton::INoF);
  EXPECT_EQ(s.InputUnit, "\u00B0F");
  EXPECT_FLOAT_EQ(s.InStart, 32.f);
  EXPECT_FLOAT_EQ(s.InEnd, 392.f);
  EXPECT_NEAR(s.SimInput, 212.0, 1e-4);
  const TSimControls c = s.InputControls(false);
  EXPECT_EQ(c.LabelAnf, "32.0 \u00B0F");
  EXPECT_EQ(c.LabelEnd, "392.0 \u00B0F");
  const auto r = s.ValueRequest(TSimButton::INoF, 212.0);
  ASSERT_TRUE(r);
  EXPECT_EQ(RegOf(*r), 1001);
  EXPECT_NEAR(FloatOf(*r), 100.0f, 1e-4);
}

TEST(SimSteps, ValuesAreWrittenAsPercentOfSpanOrInputUnits) {
  struct Case {
    uint16_t output;
    TSimButton down;
    double value;
    uint16_t reg;
    float sent;
  };
  const Case cases[] = {
      {1, TSimButton::OUTmA, 12.0, 1003, 50.0f}, {7, TSimButton::OUTV, 1.0, 1003, 0.0f},
      {7, TSimButton::OUTV, 5.0, 1003, 100.0f},  {0, TSimButton::OUTmA, 5.0, 1003, 25.0f},
      {1, TSimButton::INoC, 37.5, 1001, 37.5f},  {1, TSimButton::INmV, -3.0, 1001, -3.0f},
  };
  for (const auto& c : cases) {
    Device d;
    d.output = c.output;
    TSimSteps s = Open(d, 0);
    const auto r = s.ValueRequest(c.down, c.value);
    ASSERT_TRUE(r);
    EXPECT_EQ(RegOf(*r), c.reg);
    EXPECT_NEAR(FloatOf(*r), c.sent, 1e-5) << c.value;
  }
  TSimSteps s = Open(Device{}, 0);
  EXPECT_FALSE(s.ValueRequest(TSimButton::OFF, 1.0));
  EXPECT_FALSE(s.ValueRequest(TSimButton::TRAPEZ, 1.0));
}

TEST(SimSteps, ButtonsShowTheLastValueTheUserSent) {
  Device d;
  d.output = 1;
  d.start = 0.f;
  d.end = 200.f;
  TSimSteps s = Open(d, 1);  // °F input
  ASSERT_TRUE(s.ValueRequest(TSimButton::OUTmA, 12.0));
  ASSERT_TRUE(s.ValueRequest(TSimButton::INoF, 212.0));
  EXPECT_DOUBLE_EQ(s.OutputControls(false).Value, 12.0);  // mA, not the 50 % sent
  EXPECT_DOUBLE_EQ(s.InputControls(false).Value, 212.0);  // °F, not the 100 °C sent
}

TEST(SimSteps, ResistanceButtonScaleCarriesBareNumbers) {
  Device d;
  d.sensor = 5;
  d.start = 10.f;
  d.end = 400.f;
  const TSimSteps s = Open(d, 0);
  EXPECT_EQ(s.InputButton, TSimButton::INOhm);
  const TSimControls c = s.InputControls(false);
  EXPECT_EQ(c.LabelAnf, "10.0");
  EXPECT_EQ(c.LabelEnd, "400.0");
  EXPECT_EQ(c.LabelMWZ, "Ohm");
  EXPECT_EQ(s.InputControls(true).LabelEnd, "400.0 Ohm");
}

// A refused part of the opening read stays unknown and the read goes on, so
// the window ends with what it knows.
TEST(SimSteps, OpeningReadGoesOnPastUnusableAnswers) {
  TSimSteps s;
  s.Begin(Ident(2, 2), 0);
  const TAnswerFrame ex = TAnswerFrame::Exception(2);
  const TAnswerFrame shortFrame = TAnswerFrame::Read({1, 2});
  const std::pair<int, int> chain[] = {
      {kSimSensorBlock, kSimOutputBlock}, {kSimOutputBlock, kSimState}, {kSimState, kSimIdle}};
  for (const auto& [step, next] : chain) {
    for (const TAnswerFrame* f : {&ex, &shortFrame}) {
      const auto a = s.OnAnswer(step, f->data(), f == &ex ? 128 : 0, f->length());
      EXPECT_TRUE(a.Failed) << step;
      EXPECT_EQ(a.NextStep, next) << step;
      EXPECT_EQ(a.Request.has_value(), next != kSimIdle) << step;
      EXPECT_EQ(a.StateRead, step == kSimState) << step;
    }
  }
  EXPECT_EQ(s.InputButton, TSimButton::None);
  EXPECT_EQ(s.OutputButton, TSimButton::None);
  EXPECT_EQ(s.ButtonForDeviceMode(), TSimButton::OFF);
  // Another slave's answer is never taken as this device's.
  const TAnswerFrame ok = TAnswerFrame::Read({0, 1, 0, 0, 0, 0});
  const auto foreign = s.OnAnswer(kSimSensorBlock, ok.data(), 2, ok.length());
  EXPECT_TRUE(foreign.NoCommunication);
  EXPECT_FALSE(foreign.Request);
  // Answers to writes just end the step.
  const auto a = s.OnAnswer(kSimValueWrite, ex.data(), 128, ex.length());
  EXPECT_FALSE(a.Failed);
  EXPECT_EQ(a.NextStep, kSimIdle);
}
