// The simulated KR71100's drag pointer without a line: the end points follow
// the live input after a start, manual mode takes the present value as the
// next end point in turn, "keep" turns them into the PC set's range, and the
// commands a device in its state cannot take are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Device.h"
#include "Kr71100TeachIn.h"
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

std::string Answer(Device& d, const std::string& requestHex, double now = 0.0) {
  return Hex(AnswerRequest(d, Bytes(requestHex), now));
}

// Register 1100 is 0x044C.
std::string Command(Device& d, int command, double now = 0.0) {
  char request[32];
  std::snprintf(request, sizeof request, "06 04 4C 00 %02X", command);
  return Answer(d, request, now);
}

SimOptions Universal(uint8_t sensor, bool pcMode = true) {
  SimOptions o;
  o.model = "KR71100";
  o.pc.sensor = sensor;
  o.pc.start = 0.0f;
  o.pc.end = 200.0f;
  o.pcMode = pcMode;
  return o;
}

struct Points {
  float first, second;
};

Points EndPoints(Device& d, double now = 0.0) {
  std::vector<uint16_t> v;
  EXPECT_EQ(d.Read(kTeachInFirstPoint, 4, now, v), 0);
  auto f = [&](int i) {
    const uint32_t bits = uint32_t{v[i]} << 16 | v[i + 1];
    float x;
    std::memcpy(&x, &bits, 4);
    return x;
  };
  return {f(0), f(2)};
}

TEST(SimKr71100TeachIn, EndPointsFollowTheInputThenManualThenKeep) {
  SimOptions o = Universal(5);
  o.primary = 100.0f;
  Device d(*FindModel("KR71100"), o);
  EXPECT_EQ(Command(d, 1), "06 04 4C 00 01");
  Points p = EndPoints(d);
  EXPECT_FLOAT_EQ(p.first, 100.0f);
  EXPECT_FLOAT_EQ(p.second, 100.0f);

  // The input moves (here: set through the control file's "primary").
  for (float live : {150.0f, 80.0f, 120.0f}) {
    d.SetLive(0, live, std::nullopt);
    d.Update(1.0);
  }
  p = EndPoints(d);
  EXPECT_FLOAT_EQ(p.first, 80.0f);
  EXPECT_FLOAT_EQ(p.second, 150.0f);

  // Manual: following stops; each 3 sets the next end point in turn.
  d.SetLive(0, 60.0f, std::nullopt);
  EXPECT_EQ(Command(d, 3), "06 04 4C 00 03");
  d.SetLive(0, 10.0f, std::nullopt);
  d.Update(2.0);
  p = EndPoints(d);
  EXPECT_FLOAT_EQ(p.first, 60.0f);
  EXPECT_FLOAT_EQ(p.second, 150.0f);
  d.SetLive(0, 90.0f, std::nullopt);
  EXPECT_EQ(Command(d, 3), "06 04 4C 00 03");
  d.SetLive(0, 70.5f, std::nullopt);
  EXPECT_EQ(Command(d, 3), "06 04 4C 00 03");
  p = EndPoints(d);
  EXPECT_FLOAT_EQ(p.first, 70.5f);
  EXPECT_FLOAT_EQ(p.second, 90.0f);

  // Keep: the smaller end point is the range start, whatever its register.
  EXPECT_EQ(Command(d, 2), "06 04 4C 00 02");
  EXPECT_FLOAT_EQ(d.image().GetFloat(5102), 70.5f);
  EXPECT_FLOAT_EQ(d.image().GetFloat(5104), 90.0f);
  EXPECT_EQ(Command(d, 0), "06 04 4C 00 00");
  auto* teachIn = static_cast<Kr71100TeachIn*>(d.feature());
  ASSERT_TRUE(teachIn);
  EXPECT_EQ(teachIn->phase(), Kr71100TeachIn::Phase::Off);
  // Left: the end points stay where they were.
  d.SetLive(0, 5.0f, std::nullopt);
  d.Update(3.0);
  p = EndPoints(d);
  EXPECT_FLOAT_EQ(p.first, 70.5f);
}

TEST(SimKr71100TeachIn, FollowsTheMovingInputWithoutAHeldValue) {
  // Unheld, the input wanders through the middle 80 % of the range, one
  // period a minute: 100 at 0 s, 180 at 15 s, 20 at 45 s for 0 ... 200.
  Device d(*FindModel("KR71100"), Universal(8));
  EXPECT_EQ(Command(d, 1, 0.0), "06 04 4C 00 01");
  d.Update(15.0);
  d.Update(45.0);
  const Points p = EndPoints(d, 45.0);
  EXPECT_NEAR(p.first, 20.0f, 0.01);
  EXPECT_NEAR(p.second, 180.0f, 0.01);
}

struct RefusalCase {
  const char* what;
  uint8_t sensor;
  bool pcMode;
  std::vector<int> before;  // commands sent first (each must be taken)
  int command;
  const char* answer;
};

TEST(SimKr71100TeachIn, RefusesCommandsTheDeviceCannotTake) {
  const RefusalCase cases[] = {
      {"start, Pt 100", 0, true, {}, 1, "86 04"},
      {"start, editable characteristic", 30, true, {}, 1, "86 04"},
      {"start, DIP mode", 5, false, {}, 1, "86 04"},
      {"set before a start", 6, true, {}, 3, "86 04"},
      {"keep before a start", 7, true, {}, 2, "86 04"},
      {"set after keep", 7, true, {1, 2}, 3, "86 04"},
      {"unknown command", 5, true, {}, 4, "86 03"},
      {"leave, Pt 100", 0, true, {}, 0, "06 04 4C 00 00"},
      {"leave, DIP mode", 5, false, {}, 0, "06 04 4C 00 00"},
      {"start, potentiometer", 8, true, {}, 1, "06 04 4C 00 01"},
      {"start, -100 ... 100 mV", 6, true, {}, 1, "06 04 4C 00 01"},
  };
  for (const RefusalCase& c : cases) {
    Device d(*FindModel("KR71100"), Universal(c.sensor, c.pcMode));
    for (int b : c.before) ASSERT_EQ(Command(d, b).substr(0, 2), "06") << c.what;
    const float startBefore = d.image().GetFloat(5102);
    EXPECT_EQ(Command(d, c.command), c.answer) << c.what;
    EXPECT_EQ(d.image().GetFloat(5102), startBefore) << c.what;
  }
  // Another model has no teach-in at all.
  SimOptions other;
  other.model = "KR71300";
  Device kr71300(*FindModel("KR71300"), other);
  EXPECT_EQ(Command(kr71300, 1), "86 02");
  std::vector<uint16_t> v;
  EXPECT_EQ(kr71300.Read(kTeachInFirstPoint, 4, 0.0, v), kIllegalAddress);
}

}  // namespace
}  // namespace sim
