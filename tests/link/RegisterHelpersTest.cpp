#include <gtest/gtest.h>

#include <cmath>

#include "RegisterHelpers.h"

namespace {

TEST(DecodeFloatTest, BigEndianSinglesAndTheNoValueCases) {
  struct Case {
    uint8_t b[4];
    float expected;
  };
  const Case cases[] = {
      {{0x41, 0x20, 0x00, 0x00}, 10.0f},
      {{0xC2, 0x48, 0x00, 0x00}, -50.0f},
      {{0x00, 0x00, 0x00, 0x00}, 0.0f},
      {{0xFF, 0x00, 0x00, 0x00}, 0.0f},                   // first byte 0xFF: no value
      {{0xFF, 0x80, 0x00, 0x00}, 0.0f},                   // would be -inf, never looked at
      {{0x7F, 0xC0, 0x00, 0x00}, 0.0f},                   // not a number
      {{0x7F, 0x80, 0x00, 0x00}, 0.0f},                   // +inf, beyond 1e30
      {{0x72, 0x00, 0x00, 0x00}, 0.0f},                   // 2.5e30
      {{0xF2, 0x00, 0x00, 0x00}, 0.0f},                   // -2.5e30
      {{0x71, 0x49, 0xF2, 0xCA}, 0.0f},                   // the single nearest 1e30 lies above it
      {{0x71, 0x49, 0xF2, 0xC9}, 9.999999394896025e29f},  // just below is kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << int(c.b[0]) << ' ' << int(c.b[1]));
    const float v = DecodeFloat(c.b);
    EXPECT_FALSE(std::isnan(v));
    EXPECT_EQ(v, c.expected);
  }
}

TEST(DecodeFloatTest, RoundTripsWithPutFloatBE) {
  for (float v : {0.1f, -273.15f, 850.0f, 1.0e-20f}) {
    uint8_t b[4];
    PutFloatBE(b, v);
    EXPECT_EQ(DecodeFloat(b), v);
  }
}

TEST(FormatFirmwareTest, HighByteDecimalThenNibblesInHex) {
  EXPECT_EQ(FormatFirmware(0), "");
  EXPECT_EQ(FormatFirmware(0x0312), "03.1.2");
  EXPECT_EQ(FormatFirmware(0x0AFE), "10.F.E");
  EXPECT_EQ(FormatFirmware(0xFF00), "255.0.0");
  EXPECT_EQ(FormatFirmware(0x0001), "00.0.1");
}

TEST(RequestDataTest, BuildersAreBigEndian) {
  const auto r = ReadRegistersData(3000, 2);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.data()), 4).toHex(), "0bb80002");
  const auto w = WriteRegisterData(5001, 0xFFFF);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(w.data()), 4).toHex(), "1389ffff");
  const uint8_t regs[] = {0x00, 0x43, 0x12, 0x34};
  const auto m = WriteRegistersData(8212, regs, 4);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(m.data()), int(m.size())).toHex(),
            "2014000204"
            "00431234");
  EXPECT_TRUE(WriteRegistersData(1, regs, 3).empty());  // odd byte count
  EXPECT_TRUE(WriteRegistersData(1, regs, 0).empty());
  std::vector<uint8_t> many(248);
  EXPECT_TRUE(WriteRegistersData(1, many.data(), 248).empty());  // 124 registers
  EXPECT_EQ(WriteRegistersData(1, many.data(), 246).size(), 251u);
  uint8_t b[4];
  PutU32BE(b, 0x01020304);
  EXPECT_EQ(GetU32BE(b), 0x01020304u);
  EXPECT_EQ(GetU16BE(b + 2), 0x0304);
}

}  // namespace
