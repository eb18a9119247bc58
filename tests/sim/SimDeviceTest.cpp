// The simulated device without a line: register map, access rules, answers to
// fixed request frames, live values and simulation modes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Device.h"
#include "Model.h"
#include "Options.h"
#include "Protocol.h"

namespace sim {
namespace {

std::vector<uint8_t> Bytes(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 3)
    out.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

SimOptions OptionsFor(const std::string& model) {
  SimOptions o;
  o.model = model;
  return o;
}

std::string Answer(Device& d, const std::string& requestHex, double now = 0.0) {
  return Hex(AnswerRequest(d, Bytes(requestHex), now));
}

TEST(SimModels, EachModelReportsItsCodeAndFirstSensor) {
  struct Row {
    const char* name;
    uint16_t reg3000;
    uint8_t sensor;
    uint8_t connection;
  };
  const Row rows[] = {{"KR71300", 0x0202, 0, 0},
                      {"KR71500", 0x0402, 2, 0},
                      {"KR71700", 0x0602, 24, 1},
                      {"KR71900", 0x0802, 4, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const Model* m = FindModel(r.name);
    ASSERT_NE(m, nullptr);
    Device d(*m, OptionsFor(r.name));
    EXPECT_EQ(d.image().Get(3000), r.reg3000);
    EXPECT_EQ(d.image().Low(5100), r.sensor);
    EXPECT_EQ(d.image().Low(5101), r.connection);
    EXPECT_EQ(d.image().Low(5120), r.sensor);
    EXPECT_EQ(d.image().GetText(3004, 16), r.name);
  }
  EXPECT_NE(FindModel("kr71300"), nullptr);
  EXPECT_EQ(FindModel("KR71301"), nullptr);
}

// Request PDU -> answer PDU on a default KR71300 (firmware 0x0312, PC mode).
TEST(SimProtocol, AnswersFixedFrames) {
  struct Case {
    const char* what;
    const char* request;
    const char* answer;
  };
  const Case cases[] = {
      {"device code and extension", "03 0B B8 00 02", "03 04 02 02 00 00"},
      {"firmware and further word", "03 0B D4 00 02", "03 04 03 12 13 70"},
      {"serial number", "03 0B BA 00 02", "03 04 00 BC 61 4E"},
      {"mode register: PC", "03 00 16 00 01", "03 02 00 01"},
      {"handshake takes 0xFFFF", "06 13 89 FF FF", "06 13 89 FF FF"},
      {"handshake refuses other values", "06 13 89 00 01", "86 03"},
      {"save command", "06 20 14 00 43", "06 20 14 00 43"},
      {"unknown command", "06 20 14 00 44", "86 03"},
      {"command register is write-only", "03 20 14 00 01", "83 02"},
      {"handshake register is write-only", "03 13 89 00 01", "83 02"},
      {"register the model lacks", "03 0B C4 00 01", "83 02"},
      {"read running into a gap", "03 0B BA 00 0B", "83 02"},
      {"read-only register", "06 0B B8 00 00", "86 02"},
      {"count 0", "03 0B B8 00 00", "83 03"},
      {"count 126", "03 0B B8 00 7E", "83 03"},
      {"write several", "10 14 1E 00 02 04 41 42 43 44", "10 14 1E 00 02"},
      {"byte count not twice the count", "10 14 1E 00 02 03 41 42 43", "90 03"},
      {"simulation mode 3 does not exist", "06 03 E8 00 03", "86 03"},
      {"simulation mode 4", "06 03 E8 00 04", "06 03 E8 00 04"},
      {"input registers are not there", "04 00 00 00 01", "84 01"},
      {"unknown function", "41", "C1 01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Device d(*FindModel("KR71300"), OptionsFor("KR71300"));
    EXPECT_EQ(Answer(d, c.request), c.answer);
  }
}

TEST(SimProtocol, RefusedWriteChangesNothing) {
  Device d(*FindModel("KR71300"), OptionsFor("KR71300"));
  // 5104-5105 are writable, 5106 is not: the whole request is refused.
  EXPECT_EQ(Answer(d, "10 13 F0 00 03 06 43 48 00 00 00 01"), "90 02");
  EXPECT_FLOAT_EQ(d.image().GetFloat(5104), 100.0f);
  EXPECT_EQ(d.image().Get(5106), 250);
}

TEST(SimProtocol, WritesAreReadBack) {
  Device d(*FindModel("KR71900"), OptionsFor("KR71900"));
  // The write chain of a save: tag, PC set, output word, error, time stamp, command.
  EXPECT_EQ(Answer(d, "10 14 1E 00 08 10 54 54 2D 31 20 20 20 20 20 20 20 20 20 20 20 20"),
            "10 14 1E 00 08");
  EXPECT_EQ(Answer(d, "10 13 EC 00 06 0C 00 03 00 02 C2 48 00 00 44 96 00 00"), "10 13 EC 00 06");
  EXPECT_EQ(Answer(d, "06 14 50 01 02"), "06 14 50 01 02");
  EXPECT_EQ(Answer(d, "06 14 57 00 01"), "06 14 57 00 01");
  EXPECT_EQ(Answer(d, "10 13 8A 00 02 04 12 34 56 78"), "10 13 8A 00 02");
  EXPECT_EQ(Answer(d, "06 20 14 00 43"), "06 20 14 00 43");

  EXPECT_EQ(Answer(d, "03 13 EC 00 07"), "03 0E 00 03 00 02 C2 48 00 00 44 96 00 00 00 FA");
  EXPECT_EQ(Answer(d, "03 14 50 00 01"), "03 02 01 02");
  EXPECT_EQ(Answer(d, "03 14 56 00 02"), "03 04 00 FA 00 01");
  EXPECT_EQ(Answer(d, "03 13 8A 00 02"), "03 04 12 34 56 78");
  EXPECT_EQ(d.image().GetText(5150, 16), "TT-1            ");
  EXPECT_EQ(d.Saves(), 1);
  // The DIP set is the switches' business and stays as it was.
  EXPECT_EQ(Answer(d, "03 14 64 00 01"), "03 02 00 00");
}

TEST(SimProtocol, OlderDeviceHasNoModeRegister) {
  SimOptions o = OptionsFor("KR71300");
  o.modeRegister = false;
  Device d(*FindModel("KR71300"), o);
  EXPECT_EQ(Answer(d, "03 00 16 00 01"), "83 02");
  EXPECT_EQ(Answer(d, "03 00 14 00 03"), "83 02");
  EXPECT_EQ(Answer(d, "03 00 14 00 02"), "03 04 00 00 00 00");
}

TEST(SimProtocol, ForcedExceptionCoversEveryRequestTouchingTheRegister) {
  SimOptions o = OptionsFor("KR71300");
  o.faults.exceptions[5153] = 4;
  Device d(*FindModel("KR71300"), o);
  EXPECT_EQ(Answer(d, "03 14 1E 00 08"), "83 04");
  EXPECT_EQ(Answer(d, "10 14 21 00 01 02 41 42"), "90 04");
  EXPECT_EQ(Answer(d, "03 14 1E 00 03"), "03 06 00 00 00 00 00 00");
  d.SetForcedExceptions({});
  EXPECT_EQ(Answer(d, "03 14 21 00 01"), "03 02 00 00");
}

TEST(SimProtocol, IgnoredWritesAreAcknowledgedButKeepTheOldValues) {
  SimOptions o = OptionsFor("KR71300");
  ASSERT_EQ(ApplyOption(o, "ignore-write", "5207,5200", OptionSource::kCommandLine), "");
  Device d(*FindModel("KR71300"), o);
  const uint16_t output = d.image().Get(5200);
  // Both writes are answered as taken; neither register changes, and a
  // write of another register does.
  EXPECT_EQ(Answer(d, "06 14 57 00 01"), "06 14 57 00 01");
  EXPECT_EQ(d.image().Get(5207), 0);
  EXPECT_EQ(Answer(d, "06 14 50 01 02"), "06 14 50 01 02");
  EXPECT_EQ(d.image().Get(5200), output);
  EXPECT_EQ(Answer(d, "06 20 14 00 43"), "06 20 14 00 43");
  EXPECT_EQ(d.Saves(), 1);
  // The control file's "off" clears the list; then writes take again.
  ASSERT_EQ(ApplyOption(o, "ignore-write", "off", OptionSource::kControl), "");
  d.SetIgnoredWrites(o.faults.ignoredWrites);
  EXPECT_EQ(Answer(d, "06 14 57 00 01"), "06 14 57 00 01");
  EXPECT_EQ(d.image().Get(5207), 1);
  EXPECT_NE(ApplyOption(o, "ignore-write", "5207,x", OptionSource::kCommandLine), "");
}

TEST(SimProtocol, CrcAndFrames) {
  const std::string digits = "123456789";
  EXPECT_EQ(Crc16(std::vector<uint8_t>(digits.begin(), digits.end())), 0x4B37);
  EXPECT_EQ(Hex(BuildFrame(68, Bytes("03 0B B8 00 02"), false)), "44 03 0B B8 00 02 48 9F");
  const auto bad = BuildFrame(68, Bytes("03 0B B8 00 02"), true);
  EXPECT_EQ(Hex(bad), "44 03 0B B8 00 02 B7 60");
}

TEST(SimProtocol, DescribesRequestsForTheLog) {
  EXPECT_EQ(DescribeRequest(Bytes("03 0B B8 00 02")), "fn=03 reg=3000 cnt=2 data=");
  EXPECT_EQ(DescribeRequest(Bytes("06 13 89 FF FF")), "fn=06 reg=5001 cnt=1 data=FF FF");
  EXPECT_EQ(DescribeRequest(Bytes("10 14 1E 00 01 02 41 42")), "fn=10 reg=5150 cnt=1 data=41 42");
  EXPECT_EQ(DescribeRequest(Bytes("11")), "fn=11 data=");
  EXPECT_EQ(DescribeAnswer(Bytes("83 02")), "fn=83 data=02");
}

// Output in percent of span for a fixed primary value on the range 0 ... 100.
TEST(SimLiveValues, OutputFollowsRangeCharacteristicAndErrorState) {
  struct Case {
    float primary;
    uint8_t output;
    uint8_t characteristic;
    uint8_t error;
    uint16_t status;
    double percent;
    uint16_t statusRead;
  };
  const Case cases[] = {
      {25, 0, 0, 0, 0, 25.0, 0},
      {25, 0, 1, 0, 0, 75.0, 0},
      {150, 1, 0, 0, 0, 100.0, 0x8000},  // beyond the range: out-of-range bit, output at the end
      {-10, 1, 0, 0, 0, 0.0, 0x8000},
      {-10, 1, 1, 0, 0, 100.0, 0x8000},
      {25, 1, 0, 0, 0x4000, 112.5, 0x4000},  // 4-20 mA, high level: 22 mA
      {25, 1, 0, 1, 0x4000, 0.0, 0x4000},    // 4-20 mA, low level: 4 mA
      {25, 0, 0, 0, 0x4000, 110.0, 0x4000},  // 0-20 mA: 22 mA
      {25, 2, 1, 0, 0x4006, 110.0, 0x4006},  // 0-10 V: 11 V, whatever the characteristic
      {25, 3, 0, 1, 0x4000, 0.0, 0x4000},    // 0-5 V low: 0 V
      {25, 1, 0, 0, 0x0006, 25.0, 0x0006},   // other bits leave the output alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "primary " << c.primary << " output " << int(c.output)
                                    << " status " << c.status);
    SimOptions o = OptionsFor("KR71300");
    o.primary = c.primary;
    o.status = c.status;
    o.pc.output = c.output;
    o.pc.characteristic = c.characteristic;
    o.pc.error = c.error;
    Device d(*FindModel("KR71300"), o);
    EXPECT_NEAR(d.OutputPercent(), c.percent, 1e-4);
    EXPECT_EQ(d.Status(), c.statusRead);
    EXPECT_FLOAT_EQ(d.Primary(), c.primary);
  }
}

TEST(SimLiveValues, PrimaryWandersInsideTheActiveRange) {
  SimOptions o = OptionsFor("KR71500");
  o.pc.start = -50;
  o.pc.end = 150;
  o.dip.start = 400;  // not active in PC mode
  o.dip.end = 500;
  Device d(*FindModel("KR71500"), o);
  float lowest = 1e9f;
  float highest = -1e9f;
  for (double t = 0; t < 60; t += 1.0) {
    d.Update(t);
    lowest = std::min(lowest, d.Primary());
    highest = std::max(highest, d.Primary());
    EXPECT_NEAR(d.Cold(), 23.0, 1.0);
    EXPECT_EQ(d.Status(), 0);
  }
  EXPECT_GT(lowest, -50.0f);
  EXPECT_LT(highest, 150.0f);
  EXPECT_GT(highest - lowest, 100.0f);  // it does move
}

TEST(SimLiveValues, DipModeWorksWithTheDipSet) {
  SimOptions o = OptionsFor("KR71300");
  o.pcMode = false;
  o.primary = 50;
  o.pc.start = 0;
  o.pc.end = 100;
  o.dip.start = 0;
  o.dip.end = 200;
  o.dip.characteristic = 1;
  Device d(*FindModel("KR71300"), o);
  EXPECT_EQ(d.image().Get(22), 0);
  EXPECT_NEAR(d.OutputPercent(), 75.0, 1e-4);
}

TEST(SimLiveValues, WrittenRangeTakesEffectAtOnce) {
  SimOptions o = OptionsFor("KR71300");
  o.primary = 50;
  Device d(*FindModel("KR71300"), o);
  EXPECT_NEAR(d.OutputPercent(), 50.0, 1e-4);
  // Range 0 ... 200 written as two singles.
  EXPECT_EQ(Answer(d, "10 13 EE 00 04 08 00 00 00 00 43 48 00 00"), "10 13 EE 00 04");
  EXPECT_NEAR(d.OutputPercent(), 25.0, 1e-4);
}

TEST(SimSimulation, InputOutputAndRampModes) {
  SimOptions o = OptionsFor("KR71300");
  o.primary = 10;
  Device d(*FindModel("KR71300"), o);

  // Input simulation: 42.5 °C on the input, the output follows it.
  EXPECT_EQ(Answer(d, "10 03 E9 00 02 04 42 2A 00 00"), "10 03 E9 00 02");
  EXPECT_EQ(Answer(d, "06 03 E8 00 02"), "06 03 E8 00 02");
  EXPECT_FLOAT_EQ(d.Primary(), 42.5f);
  EXPECT_NEAR(d.OutputPercent(), 42.5, 1e-4);
  EXPECT_EQ(Answer(d, "03 03 E8 00 05"), "03 0A 00 02 42 2A 00 00 00 00 00 00");

  // Output simulation: 60 % regardless of the input.
  EXPECT_EQ(Answer(d, "10 03 EB 00 02 04 42 70 00 00"), "10 03 EB 00 02");
  EXPECT_EQ(Answer(d, "06 03 E8 00 01"), "06 03 E8 00 01");
  EXPECT_FLOAT_EQ(d.Primary(), 10.0f);
  EXPECT_NEAR(d.OutputPercent(), 60.0, 1e-4);

  // An error state still drives the output to its error level.
  d.SetLive(0x4000, 10.0f, std::nullopt);
  d.Update(0);
  EXPECT_NEAR(d.OutputPercent(), 110.0, 1e-4);
  d.SetLive(0, 10.0f, std::nullopt);

  // The ramp starts when mode 4 is written (here at t = 100 s).
  EXPECT_EQ(Answer(d, "06 03 E8 00 04", 100.0), "06 03 E8 00 04");
  const std::pair<double, double> ramp[] = {{100, 0},  {105, 50}, {110, 100}, {114, 100},
                                            {120, 50}, {125, 0},  {129, 0},   {135, 50}};
  for (auto [t, percent] : ramp) {
    d.Update(t);
    EXPECT_NEAR(d.OutputPercent(), percent, 1e-3) << "t = " << t;
  }

  // Off: back to the live value.
  EXPECT_EQ(Answer(d, "06 03 E8 00 00"), "06 03 E8 00 00");
  EXPECT_NEAR(d.OutputPercent(), 10.0, 1e-4);
}

TEST(SimDevice, PresetsMustNameExistingRegisters) {
  SimOptions o = OptionsFor("KR71300");
  o.presets = {{5106, 300}};
  Device good(*FindModel("KR71300"), o);
  EXPECT_TRUE(good.StartupError().empty());
  EXPECT_EQ(good.image().Get(5106), 300);
  o.presets = {{5107, 1}};
  Device bad(*FindModel("KR71300"), o);
  EXPECT_NE(bad.StartupError().find("5107"), std::string::npos);
}

}  // namespace
}  // namespace sim
