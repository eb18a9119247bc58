// The simulated universal transmitter KR71100 without a line: its register
// map for older and newer firmware, the values it refuses, the
// characteristic block, live values per input kind and its options.
#include <gtest/gtest.h>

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
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

SimOptions Universal() {
  SimOptions o;
  o.model = "KR71100";
  return o;
}

SimOptions Older() {
  SimOptions o = Universal();
  o.firmware = kOlderFirmware;
  return o;
}

const Model& Kr71100() { return *FindModel("KR71100"); }

std::string Answer(Device& d, const std::string& requestHex, double now = 0.0) {
  return Hex(AnswerRequest(d, Bytes(requestHex), now));
}

struct FrameCase {
  const char* what;
  bool older;  // firmware below 0x0200
  bool dip;    // DIP-switch mode
  const char* request;
  const char* answer;
};

// Reads of a delivered device: what the window's read chain, the diagnosis
// and the simulation window ask for.
TEST(SimKr71100, AnswersTheReadsOfWindowDiagnosisAndSimulation) {
  const FrameCase cases[] = {
      {"device code 2/0", false, false, "03 0B B8 00 02", "03 04 00 02 00 00"},
      {"newer firmware", false, false, "03 0B D4 00 02", "03 04 02 10 13 70"},
      {"older firmware", true, false, "03 0B D4 00 01", "03 02 01 50"},
      {"mode PC", false, false, "03 00 16 00 01", "03 02 00 01"},
      {"mode DIP", false, true, "03 00 16 00 01", "03 02 00 00"},
      {"PC set 5100-5110", false, false, "03 13 EC 00 0B",
       "03 16 00 00 00 00 00 00 00 00 42 C8 00 00 00 FA 00 00 00 00 00 00 00 00"},
      {"DIP set 5120-5127", false, false, "03 14 00 00 08",
       "03 10 00 00 00 00 00 00 00 00 42 C8 00 00 00 FA 00 00"},
      {"output word and adjustable range", false, false, "03 14 50 00 05",
       "03 0A 00 00 00 00 00 00 41 20 00 00"},
      {"words 5206, 5207", false, false, "03 14 56 00 02", "03 04 00 FA 00 00"},
      {"DIP output block 5220-5227", false, false, "03 14 64 00 08",
       "03 10 00 00 00 00 00 00 41 20 00 00 00 00 00 FA 00 00"},
      {"older: no adjustable range", true, false, "03 14 50 00 05", "83 02"},
      {"older: output word alone", true, false, "03 14 50 00 01", "03 02 00 00"},
      {"older: no DIP adjustable range", true, false, "03 14 64 00 05", "83 02"},
      {"simulation's sensor block", false, false, "03 13 EC 00 06",
       "03 0C 00 00 00 00 00 00 00 00 42 C8 00 00"},
      {"characteristic text and flags", false, false, "03 14 B4 00 0A",
       "03 14 50 74 31 30 30 20 20 20 20 20 20 20 20 20 20 20 00 00 00 00"},
      {"start marker, point 0", false, false, "03 14 BE 00 06",
       "03 0C 00 00 7C F0 BD C2 FF 38 41 94 00 00"},
      {"point 20, end marker", false, false, "03 14 FD 00 06",
       "03 0C 03 52 43 C3 40 00 00 00 7C F0 BD C2"},
      {"the whole block at once", false, false, "03 14 B4 00 50", "83 02"},  // 5379 is not there
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    SimOptions o = c.older ? Older() : Universal();
    o.pcMode = !c.dip;
    Device d(Kr71100(), o);
    ASSERT_TRUE(d.StartupError().empty()) << d.StartupError();
    EXPECT_EQ(Answer(d, c.request), c.answer);
  }
  Device d(Kr71100(), Universal());
  EXPECT_EQ(Answer(d, "03 14 B4 00 4F").size(), 3u * (2 + 158) - 1);
}

// Values outside what a register can hold get exception 3 (illegal data
// value) and change nothing; registers an older device lacks get exception 2.
TEST(SimKr71100, RefusesValuesItCannotHold) {
  const FrameCase cases[] = {
      {"sensor code 30", false, false, "06 13 EC 00 1E", "06 13 EC 00 1E"},
      {"unknown sensor code", false, false, "06 13 EC 00 1F", "86 03"},
      {"sensor with a high byte", false, false, "06 13 EC 01 00", "86 03"},
      {"manual compensation", false, false, "06 13 ED 00 03", "06 13 ED 00 03"},
      {"connection 4", false, false, "06 13 ED 00 04", "86 03"},
      {"adjustable current", false, false, "06 14 50 01 09", "06 14 50 01 09"},
      {"output 10", false, false, "06 14 50 00 0A", "86 03"},
      {"characteristic 2", false, false, "06 14 50 02 00", "86 03"},
      {"error item 3", false, false, "06 14 57 00 03", "06 14 57 00 03"},
      {"error item 4", false, false, "06 14 57 00 04", "86 03"},
      {"range start not a number", false, false, "10 13 EE 00 02 04 7F C0 00 00", "90 03"},
      {"infinite cold junction", false, false, "10 13 F3 00 02 04 7F 80 00 00", "90 03"},
      {"half a float is still checked", false, false, "06 13 F3 7F 80", "86 03"},
      {"adjustable range 4 ... 20", false, false, "10 14 50 00 05 0A 00 09 40 80 00 00 41 A0 00 00",
       "10 14 50 00 05"},
      {"characteristic range 3", false, false, "06 14 BC 00 03", "06 14 BC 00 03"},
      {"characteristic range 2", false, false, "06 14 BC 00 02", "86 03"},
      {"characteristic input mV", false, false, "06 14 BD 00 01", "06 14 BD 00 01"},
      {"characteristic input 2", false, false, "06 14 BD 00 02", "86 03"},
      {"characteristic point not a number", false, false, "10 14 C2 00 02 04 FF C0 00 00", "90 03"},
      {"older: output 7", true, false, "06 14 50 00 07", "06 14 50 00 07"},
      {"older: adjustable output", true, false, "06 14 50 00 08", "86 03"},
      {"older: error item 2", true, false, "06 14 57 00 02", "86 03"},
      {"older: adjustable range", true, false, "10 14 50 00 05 0A 00 09 40 80 00 00 41 A0 00 00",
       "90 02"},
      {"DIP set is read-only", false, false, "06 14 00 00 01", "86 02"},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    Device d(Kr71100(), c.older ? Older() : Universal());
    EXPECT_EQ(Answer(d, c.request), c.answer);
  }

  Device d(Kr71100(), Universal());
  EXPECT_EQ(Answer(d, "10 13 EC 00 02 04 00 05 00 07"), "90 03");  // sensor fine, connection not
  EXPECT_EQ(d.image().Get(5100), 0);
  EXPECT_EQ(d.image().Get(5101), 0);
}

TEST(SimKr71100, ConfiguredFromOptionsAndProfile) {
  SimOptions o;
  bool help = false;
  ASSERT_EQ(ParseCommandLine(o,
                             {"--model",
                              "KR71100",
                              "--sensor",
                              "4",
                              "--connection",
                              "3",
                              "--range",
                              "-50:1200",
                              "--man-temp",
                              "12.5",
                              "--ofs2wire",
                              "1.5",
                              "--output",
                              "9",
                              "--output-range",
                              "4:20",
                              "--dip-output-range",
                              "0:5",
                              "--sensor-text",
                              "Probe 7",
                              "--char-input",
                              "mv",
                              "--char-range",
                              "3",
                              "--char-point",
                              "0=-100:-20.5",
                              "--char-points",
                              "10"},
                             help),
            "");
  Device d(Kr71100(), o);
  ASSERT_TRUE(d.StartupError().empty()) << d.StartupError();
  const RegisterImage& r = d.image();
  EXPECT_EQ(r.Get(5100), 4);
  EXPECT_EQ(r.Get(5101), 3);
  EXPECT_FLOAT_EQ(r.GetFloat(5104), 1200.0f);
  EXPECT_FLOAT_EQ(r.GetFloat(5107), 12.5f);
  EXPECT_FLOAT_EQ(r.GetFloat(5109), 1.5f);
  EXPECT_EQ(r.Low(5200), 9);
  EXPECT_FLOAT_EQ(r.GetFloat(5201), 4.0f);
  EXPECT_FLOAT_EQ(r.GetFloat(5203), 20.0f);
  EXPECT_FLOAT_EQ(r.GetFloat(5223), 5.0f);
  EXPECT_EQ(r.GetText(5300, 16), "Probe 7         ");
  EXPECT_EQ(r.Get(5308), 3);
  EXPECT_EQ(r.Get(5309), 1);
  EXPECT_EQ(static_cast<int16_t>(r.Get(5313)), -100);
  EXPECT_FLOAT_EQ(r.GetFloat(5314), -20.5f);
  EXPECT_FLOAT_EQ(r.GetFloat(5314 + 3 * 9), 204.9f);  // point 9 kept from the Pt 100 curve
  // Points from 10 on hold the end marker, as after a shorter table.
  for (int k = 10; k <= 20; ++k) {
    EXPECT_EQ(r.Get(static_cast<uint16_t>(5313 + 3 * k)), 0) << k;
    EXPECT_FLOAT_EQ(r.GetFloat(static_cast<uint16_t>(5314 + 3 * k)), 1.0e37f) << k;
  }

  SimOptions text;
  EXPECT_EQ(
      ApplyOptionText(text, "model KR71100\nfirmware older\noutput-range = 2:8\nchar-points 21\n",
                      OptionSource::kProfile, "p"),
      "");
  EXPECT_EQ(text.firmware, kOlderFirmware);
  EXPECT_EQ(ApplyOption(text, "firmware", "newer", OptionSource::kCommandLine), "");
  EXPECT_EQ(text.firmware, kNewerFirmware);
  EXPECT_EQ(ApplyOption(text, "firmware", "0x0199", OptionSource::kCommandLine), "");
  EXPECT_EQ(text.firmware, 0x0199);

  struct Bad {
    const char* name;
    const char* value;
  };
  for (const Bad b : {Bad{"firmware", "old"}, Bad{"char-points", "0"}, Bad{"char-points", "22"},
                      Bad{"char-point", "21=0:1"}, Bad{"char-point", "3:0=1"},
                      Bad{"char-input", "volt"}, Bad{"char-range", "1"}, Bad{"output-range", "4"},
                      Bad{"man-temp", "warm"}, Bad{"sensor-text", "seventeen letters"}}) {
    SimOptions x;
    EXPECT_NE(ApplyOption(x, b.name, b.value, OptionSource::kCommandLine), "")
        << b.name << " " << b.value;
  }
  EXPECT_NE(ApplyOption(text, "man-temp", "5", OptionSource::kControl), "");  // start-up only

  // The temperature transmitters have none of these registers.
  SimOptions kr71300;
  kr71300.model = "KR71300";
  kr71300.universal.manTemp = 5.0f;
  EXPECT_FALSE(Device(*FindModel("KR71300"), kr71300).StartupError().empty());
  EXPECT_NE(UsageText().find("--char-point "), std::string::npos);
  EXPECT_NE(UsageText().find("KR71100"), std::string::npos);
}

// The error value of the adjustable outputs lies on their own range: with
// 4 ... 20 mA on output 9, 22 mA is 112.5 % of span and 0 mA -25 %.
TEST(SimKr71100, LiveValuesFollowTheInputKindAndOutput) {
  struct Case {
    const char* what;
    uint8_t output;
    uint8_t error;
    float begin, end;
    double percent;
  };
  for (const Case c : {Case{"drive up", 9, 0, 4, 20, 112.5}, Case{"hold begin", 9, 1, 4, 20, 0.0},
                       Case{"drive down", 9, 2, 4, 20, -25.0}, Case{"hold end", 9, 3, 4, 20, 100.0},
                       Case{"voltage drive up", 8, 0, 0, 10, 110.0},
                       Case{"4 ... 20 mA drive down", 1, 2, 0, 10, -3.125}}) {
    SCOPED_TRACE(c.what);
    SimOptions o = Universal();
    o.status = kStatusErrorOutput;
    o.pc.output = c.output;
    o.pc.error = c.error;
    o.universal.outputRange = std::make_pair(c.begin, c.end);
    Device d(Kr71100(), o);
    EXPECT_NEAR(d.OutputPercent(), c.percent, 1e-4);
  }

  // Manual cold-junction compensation of a thermocouple reports its temperature.
  SimOptions tc = Universal();
  tc.pc.sensor = 4;
  tc.pc.connection = 3;
  tc.universal.manTemp = 12.5f;
  EXPECT_FLOAT_EQ(Device(Kr71100(), tc).Cold(), 12.5f);
  tc.pc.connection = 0;
  EXPECT_NEAR(Device(Kr71100(), tc).Cold(), 23.0f, 0.6f);
  tc.pc.connection = 3;
  tc.pcMode = false;  // the switches know no manual temperature
  EXPECT_NEAR(Device(Kr71100(), tc).Cold(), 23.0f, 0.6f);

  // Input simulation in the sensor's unit: 50 mV on -100 ... 100 mV is 75 %.
  SimOptions mv = Universal();
  mv.pc.sensor = 6;
  mv.pc.start = -100.0f;
  mv.pc.end = 100.0f;
  Device d(Kr71100(), mv);
  EXPECT_EQ(Answer(d, "10 03 E9 00 02 04 42 48 00 00"), "10 03 E9 00 02");
  EXPECT_EQ(Answer(d, "06 03 E8 00 02"), "06 03 E8 00 02");
  EXPECT_FLOAT_EQ(d.Primary(), 50.0f);
  EXPECT_NEAR(d.OutputPercent(), 75.0, 1e-4);
}

// A configuration the device cannot measure with shows in the status word
// (diagnosis lamps "range wrong" 0x1600 and "sensor or connection wrong" 0x0180).
TEST(SimKr71100, ParameterFaultsShowInTheStatus) {
  struct Case {
    const char* what;
    uint8_t sensor;
    float start, end;
    bool older;
    bool dip;
    uint16_t bits;
  };
  const Case cases[] = {
      {"delivered Pt 100", 0, 0, 100, false, false, 0},
      {"range beyond the mV input", 6, -200, 100, false, false, 0x0200},
      {"span below 5 mV", 6, 0, 3, false, false, 0x0400},
      {"Pt 100 span 10 on newer firmware", 0, 0, 10, false, false, 0},
      {"Pt 100 span 10 on older firmware", 0, 0, 10, true, false, 0x0400},
      {"unknown sensor in the DIP set", 99, 0, 100, false, true, 0x0080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimOptions o = c.older ? Older() : Universal();
    o.pcMode = !c.dip;
    ParameterSet& set = c.dip ? o.dip : o.pc;
    set.sensor = c.sensor;
    set.start = c.start;
    set.end = c.end;
    o.primary = (c.start + c.end) / 2;
    Device d(Kr71100(), o);
    EXPECT_EQ(d.Status() & 0x1780, c.bits);
  }
}

}  // namespace
}  // namespace sim
