// The simulated K38R71400 without a line: identification, the switch word and
// the configuration word, the live values that follow whichever rules, and
// writes that are taken whatever the switches say.
#include <gtest/gtest.h>

#include <vector>

#include "Device.h"
#include "K38r71400.h"
#include "Model.h"
#include "Options.h"

namespace sim {
namespace {

Device Make(const std::vector<std::string>& args) {
  static SimOptions o;  // the device keeps a reference to nothing of it
  o = SimOptions{};
  std::vector<std::string> all{"--model", "K38R71400"};
  all.insert(all.end(), args.begin(), args.end());
  bool help = false;
  EXPECT_EQ(ParseCommandLine(o, all, help), "");
  return Device(*FindModel("K38R71400"), o);
}

uint32_t Read32(Device& d, uint16_t reg) {
  std::vector<uint16_t> v;
  EXPECT_EQ(d.Read(reg, 2, 0.0, v), 0);
  return v.size() == 2 ? static_cast<uint32_t>(v[0]) << 16 | v[1] : 0;
}

TEST(SimK38r71400, IdentifiesAsZeroZeroWithItsWords) {
  Device d = Make({"--serial", "4711", "--tag", "TT 1", "--stamp", "99"});
  std::vector<uint16_t> v;
  ASSERT_EQ(d.Read(3000, 2, 0.0, v), 0);
  EXPECT_EQ(v[0], 0x0000);
  EXPECT_EQ(Read32(d, 3002), 4711u);
  ASSERT_EQ(d.Read(3028, 2, 0.0, v), 0);
  EXPECT_EQ(v[0], 0x0312);
  EXPECT_EQ(v[1], 0x1120);
  EXPECT_EQ(Read32(d, 20), 0u) << "all switches OFF";
  EXPECT_EQ(Read32(d, 5004), kK38DefaultWord);
  EXPECT_EQ(Read32(d, 5002), 99u);
  ASSERT_EQ(d.Read(5150, 8, 0.0, v), 0);
  EXPECT_EQ(v[0], 'T' << 8 | 'T');
  EXPECT_EQ(d.Read(5100, 1, 0.0, v), kIllegalAddress) << "no parameter sets";
}

TEST(SimK38r71400, SwitchOptionTakesOffANumberOrTheSwitchesThatAreOn) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"off", 0u}, {"0x41", 0x41u}, {"S1-1", 1u}, {"s1-10,S2-1,S2-10", 1u << 9 | 1u << 10 | 1u << 19}};
  for (const auto& [arg, word] : cases) {
    Device d = Make({"--switches", arg});
    EXPECT_EQ(Read32(d, 20), word) << arg;
  }
  SimOptions o;
  bool help = false;
  EXPECT_NE(ParseCommandLine(o, {"--model", "K38R71400", "--switches", "S3-1"}, help), "");
  EXPECT_NE(ParseCommandLine(o, {"--model", "K38R71400", "--switches", "S1-11"}, help), "");
}

TEST(SimK38r71400, LiveValuesFollowTheSwitchesWhenAnyIsOn) {
  // Configuration word: 0 ... 100 °C, 4 ... 20 mA; switches: 100 ... 200 °C
  // (start code 13, end code 15), 0 ... 10 V, falling.
  const uint32_t config = 9u << 5 | 11u << 10 | 1u << 16;
  const uint32_t switches = 13u << 5 | 15u << 10 | 2u << 16 | 1u << 18;
  SimOptions o;
  bool help = false;
  ASSERT_EQ(ParseCommandLine(o, {"--model", "K38R71400", "--config-word", std::to_string(config),
                                 "--primary", "50"}, help), "");
  Device byWord(*FindModel("K38R71400"), o);
  EXPECT_FLOAT_EQ(byWord.OutputPercent(), 50.0f);
  EXPECT_EQ(byWord.Status() & 0x8000, 0);
  o.info20 = switches;
  o.primary = 125.0f;
  Device bySwitches(*FindModel("K38R71400"), o);
  EXPECT_FLOAT_EQ(bySwitches.OutputPercent(), 75.0f) << "falling: 100 - 25";
  EXPECT_FLOAT_EQ(K38StartOfCode(31), 1000.0f);
  EXPECT_FLOAT_EQ(K38StartOfCode(1), -200.0f);
  EXPECT_FLOAT_EQ(K38EndOfCode(62), 1375.0f);
}

TEST(SimK38r71400, WritesAreTakenWithASwitchOn) {
  Device d = Make({"--switches", "S1-1"});
  const std::vector<uint16_t> word{0x000C, 0x2D20};
  EXPECT_EQ(d.Write(5004, word, 0.0), 0);
  EXPECT_EQ(Read32(d, 5004), 0x000C2D20u);
  EXPECT_EQ(d.Write(8212, std::vector<uint16_t>{0x0043}, 0.0), 0);
  EXPECT_EQ(d.Saves(), 1);
  EXPECT_EQ(d.Write(20, std::vector<uint16_t>{0, 0}, 0.0), kIllegalAddress)
      << "the switches are not written over the link";
}

}  // namespace
}  // namespace sim
