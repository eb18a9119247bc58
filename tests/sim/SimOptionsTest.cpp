// Command line, profile and control-file parsing, and the fault plan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaultPlan.h"
#include "Options.h"

namespace sim {
namespace {

std::string Parse(SimOptions& o, std::vector<std::string> args) {
  bool help = false;
  return ParseCommandLine(o, args, help);
}

TEST(SimOptions, CommandLineFillsTheConfiguration) {
  SimOptions o;
  ASSERT_EQ(Parse(o, {"--model",
                      "KR71900",
                      "--range=-50:1200",
                      "--sensor",
                      "0x03",
                      "--connection",
                      "2",
                      "--output",
                      "1",
                      "--characteristic",
                      "falling",
                      "--error",
                      "low",
                      "--dip-range",
                      "0:100",
                      "--dip-error",
                      "high",
                      "--tag",
                      "TT 101",
                      "--mode",
                      "dip",
                      "--status",
                      "0x4000",
                      "--primary",
                      "-12.5",
                      "--silent",
                      "--exception",
                      "5150",
                      "--exception",
                      "22:2",
                      "--set",
                      "5106=300",
                      "--no-mode-register",
                      "--paced"}),
            "");
  EXPECT_EQ(o.model, "KR71900");
  EXPECT_FLOAT_EQ(*o.pc.start, -50.0f);
  EXPECT_FLOAT_EQ(*o.pc.end, 1200.0f);
  EXPECT_EQ(*o.pc.sensor, 3);
  EXPECT_EQ(*o.pc.connection, 2);
  EXPECT_EQ(*o.pc.output, 1);
  EXPECT_EQ(*o.pc.characteristic, 1);
  EXPECT_EQ(*o.pc.error, 1);
  EXPECT_FLOAT_EQ(*o.dip.end, 100.0f);
  EXPECT_EQ(*o.dip.error, 0);
  EXPECT_FALSE(o.dip.sensor.has_value());
  EXPECT_EQ(o.tag, "TT 101");
  EXPECT_FALSE(o.pcMode);
  EXPECT_FALSE(o.modeRegister);
  EXPECT_TRUE(o.paced);
  EXPECT_EQ(o.status, 0x4000);
  EXPECT_FLOAT_EQ(*o.primary, -12.5f);
  EXPECT_TRUE(o.faults.silent);
  EXPECT_EQ(o.faults.exceptions.at(5150), 4);
  EXPECT_EQ(o.faults.exceptions.at(22), 2);
  ASSERT_EQ(o.presets.size(), 1u);
  EXPECT_EQ(o.presets[0].second, 300);
}

TEST(SimOptions, BadInputIsNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--range", "0:100"}, "--model is required"},
      {{"--model", "KR71300", "--range", "0-100"}, "START:END"},
      {{"--model", "KR71300", "--range", "a:100"}, "two numbers"},
      {{"--model", "KR71300", "--sensor", "256"}, "0 to 255"},
      {{"--model", "KR71300", "--status", "0x10000"}, "0xFFFF"},
      {{"--model", "KR71300", "--mode", "auto"}, "pc or dip"},
      {{"--model", "KR71300", "--tag", "12345678901234567"}, "16 characters"},
      {{"--model", "KR71300", "--frobnicate"}, "unknown option --frobnicate"},
      {{"--model", "KR71300", "--log"}, "needs a value"},
      {{"--model", "KR71300", "stray"}, "unexpected argument"},
      {{"--model", "KR71300", "--bad-crc-every", "0"}, "a number >= 1 or off"},
      {{"--model", "KR71300", "--exception", "5150:0"}, "REG or REG:CODE"},
      {{"--model", "KR71300", "--profile", "/nonexistent/profile"}, "cannot read the profile"},
  };
  for (const Case& c : cases) {
    SimOptions o;
    const std::string error = Parse(o, c.args);
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

TEST(SimOptions, ProfileTextAndControlText) {
  SimOptions o;
  const char* profile =
      "# a KR71300 on a Pt 1000, 4 ... 20 mA\n"
      "model KR71300\n"
      "sensor = 1\n"
      "range=-50:150\n"
      "\n"
      "tag   TT 101\n"
      "--firmware 0x0313\n";
  ASSERT_EQ(ApplyOptionText(o, profile, OptionSource::kProfile, "p"), "");
  EXPECT_EQ(o.model, "KR71300");
  EXPECT_EQ(*o.pc.sensor, 1);
  EXPECT_FLOAT_EQ(*o.pc.start, -50.0f);
  EXPECT_EQ(o.tag, "TT 101");
  EXPECT_EQ(*o.firmware, 0x0313);

  EXPECT_EQ(ApplyOptionText(o, "sensor 2\nmode pc\n", OptionSource::kProfile, "p"), "");
  EXPECT_EQ(ApplyOptionText(o, "status 1\nbogus 2\n", OptionSource::kProfile, "p"),
            "p:2: unknown option --bogus");

  // The control file changes live values and faults only.
  EXPECT_EQ(
      ApplyOptionText(o, "status 0x4000\nsilent\nexception 5150:3\n", OptionSource::kControl, "c"),
      "");
  EXPECT_EQ(o.status, 0x4000);
  EXPECT_TRUE(o.faults.silent);
  EXPECT_EQ(
      ApplyOptionText(o, "silent off\nexception off\nprimary off\n", OptionSource::kControl, "c"),
      "");
  EXPECT_FALSE(o.faults.silent);
  EXPECT_TRUE(o.faults.exceptions.empty());
  EXPECT_FALSE(o.primary.has_value());
  EXPECT_EQ(ApplyOptionText(o, "range 0:10\n", OptionSource::kControl, "c"),
            "c:1: --range can only be given at start-up");
  EXPECT_TRUE(IsRuntimeOption("delay"));
  EXPECT_FALSE(IsRuntimeOption("model"));
}

TEST(SimOptions, UsageListsEveryOption) {
  const std::string usage = UsageText();
  for (const char* name :
       {"--model", "--link", "--port", "--paced", "--log", "--dump", "--control", "--profile",
        "--no-mode-register", "--dip-range", "--status", "--answer-first", "--drop-mid",
        "--bad-crc-every", "--answer-address", "--exception", "--delay", "--silent", "--set"}) {
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
}

TEST(SimFaultPlan, SequencesPerFault) {
  struct Case {
    const char* what;
    FaultOptions faults;
    const char* expected;  // per request: A answer, C cut answer, B bad CRC, - nothing
  };
  auto with = [](auto set) {
    FaultOptions f;
    set(f);
    return f;
  };
  const Case cases[] = {
      {"no faults", {}, "AAAA"},
      {"silent", with([](FaultOptions& f) { f.silent = true; }), "----"},
      {"answer first 2", with([](FaultOptions& f) { f.answerFirst = 2; }), "AA--"},
      {"answer first 0", with([](FaultOptions& f) { f.answerFirst = 0; }), "----"},
      {"drop mid 1", with([](FaultOptions& f) { f.dropMid = 1; }), "AC--"},
      {"drop mid 0", with([](FaultOptions& f) { f.dropMid = 0; }), "C---"},
      {"bad CRC every 2", with([](FaultOptions& f) { f.badCrcEvery = 2; }), "ABAB"},
      {"bad CRC every 1", with([](FaultOptions& f) { f.badCrcEvery = 1; }), "BBBB"},
  };
  for (const Case& c : cases) {
    FaultPlan plan;
    std::string got;
    for (int i = 0; i < 4; ++i) {
      const AnswerPlan p = plan.Next(c.faults);
      EXPECT_EQ(p.execute || !p.send, true);
      got += !p.send ? '-' : p.cut ? 'C' : p.corruptCrc ? 'B' : 'A';
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
  FaultOptions f;
  f.answerFirst = 1;
  f.answerAddress = 69;
  f.delayMs = 20;
  FaultPlan plan;
  const AnswerPlan first = plan.Next(f);
  EXPECT_EQ(first.address, 69);
  EXPECT_EQ(first.delayMs, 20);
  EXPECT_FALSE(plan.Next(f).send);
  plan.Restart();
  EXPECT_TRUE(plan.Next(f).send);
}

}  // namespace
}  // namespace sim
