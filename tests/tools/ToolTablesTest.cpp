// Tables of the diagnosis and simulation windows, row by row.
#include <gtest/gtest.h>

#include "DeviceTable.h"
#include "DiagTables.h"
#include "SimTables.h"
#include "ToolOpeners.h"

TEST(ToolOpeners, EveryModelRowExpectsItsOwnDeviceCode) {
  const auto table = BuiltInDeviceTable();
  const char* names[] = {"k38r71400", "k38r72100", "kr71100", "kr71300",
                         "kr71500",   "kr71700",   "kr71900"};
  for (int row = 0; row < 7; ++row) {
    const auto opener = ToolOpenerForRow(row);
    ASSERT_TRUE(opener) << row;
    EXPECT_EQ(opener->ExpectedCodeLo, table[row].CodeLo()) << row;
    EXPECT_EQ(opener->ExpectedCodeHi, table[row].CodeHi()) << row;
    EXPECT_EQ(opener->ExpectedExt, -1) << row;
    EXPECT_STREQ(opener->ModelName, names[row]);
    EXPECT_EQ(opener->HasSimulation, row != kRowK38R71400) << row;
  }
  EXPECT_FALSE(ToolOpenerForRow(-1));
  EXPECT_FALSE(ToolOpenerForRow(7));
}

TEST(ToolOpeners, ExtensionRuleAcceptsOrForbidsExtHi) {
  TDeviceIdent id;
  id.CodeLo = 2;
  id.CodeHi = 2;
  struct Case {
    uint8_t extHi;
    int32_t rule;
    bool fits;
  };
  const Case cases[] = {{0, -1, true}, {1, -1, false}, {2, -1, true}, {0, 0, true},
                        {1, 0, false}, {3, 3, true},   {0, -3, true}, {3, -3, false}};
  for (const auto& c : cases) {
    id.ExtHi = c.extHi;
    EXPECT_EQ(DeviceFits(id, 2, 2, c.rule), c.fits) << int(c.extHi) << " rule " << c.rule;
  }
  id.ExtHi = 0;
  EXPECT_FALSE(DeviceFits(id, 2, 4, -1));  // a KR71300 is not a KR71500
  EXPECT_FALSE(DeviceFits(id, 0, 2, -1));
}

TEST(ToolOpeners, OnlyAKR71100FromFirmware0200HasTheOutputRange) {
  TDeviceIdent id;
  id.CodeLo = 2;
  id.CodeHi = 0;
  id.Firmware = 0x0200;
  EXPECT_TRUE(HasAdjustableOutput(id));
  id.Firmware = 0x01FF;
  EXPECT_FALSE(HasAdjustableOutput(id));
  id.Firmware = 0x0300;
  id.CodeHi = 2;
  EXPECT_FALSE(HasAdjustableOutput(id));
}

TEST(DiagTables, StatusBitsSwitchTheirLamps) {
  struct Case {
    uint16_t status;
    std::array<bool, 5> on;
  };  // lamp order of kStatusLamps
  const Case cases[] = {
      {0x0000, {false, false, false, false, false}}, {0x8000, {true, false, false, false, false}},
      {0x0002, {false, true, false, false, false}},  {0x0004, {false, true, false, false, false}},
      {0x0200, {false, false, true, false, false}},  {0x1000, {false, false, true, false, false}},
      {0x0100, {false, false, false, true, false}},  {0x0080, {false, false, false, true, false}},
      {0x0800, {false, false, false, false, true}},  {0x0020, {false, false, false, false, true}},
      {0x4000, {false, false, false, false, false}},  // error output: panel only
      {0xFFFF, {true, true, true, true, true}},
  };
  for (const auto& c : cases)
    for (size_t i = 0; i < kStatusLamps.size(); ++i)
      EXPECT_EQ((c.status & kStatusLamps[i].Mask) != 0, c.on[i])
          << std::hex << c.status << " " << kStatusLamps[i].LampName;
  EXPECT_EQ(StatusPanelColor(0), (TRgb{174, 242, 187}));
  EXPECT_EQ(StatusPanelColor(0x4000), (TRgb{242, 174, 174}));
  EXPECT_EQ(StatusPanelColor(0x0001), (TRgb{242, 174, 174}));
}

TEST(DiagTables, PrimaryValueUnitBySensor) {
  struct Case {
    uint8_t family, sensor;
    int tempUnit;
    const char* unit;
  };
  const Case cases[] = {
      {0, 8, 0, " %"},        {0, 9, 1, " mV"},      {0, 10, 0, " mV"},     {0, 48, 1, " Ohm"},
      {0, 5, 0, " \u00B0C"},  // a KR resistance code means a temperature on a K38R
      {2, 5, 1, " Ohm"},      {2, 6, 0, " mV"},      {2, 7, 0, " mV"},      {2, 8, 1, " %"},
      {2, 48, 1, " \u00B0F"}, {2, 0, 0, " \u00B0C"}, {0, 0, 1, " \u00B0F"}, {7, 8, 0, " \u00B0C"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DiagInputUnit(c.family, c.sensor, c.tempUnit), QString::fromUtf8(c.unit))
        << int(c.family) << "/" << int(c.sensor);
}

struct DiagOutputCase {
  uint8_t type, errorMode;
  double percent, outLo, outHi;
  double y, e;
  const char* unit;
};

class DiagOutputTable : public ::testing::TestWithParam<DiagOutputCase> {};

TEST_P(DiagOutputTable, ValueErrorValueAndUnit) {
  const auto& c = GetParam();
  const TDiagOutput out = DiagOutput(c.type, c.errorMode, c.percent, c.outLo, c.outHi);
  EXPECT_NEAR(out.Value, c.y, 1e-9);
  EXPECT_NEAR(out.ErrorValue, c.e, 1e-9);
  EXPECT_EQ(out.Unit, c.unit);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(AllOutputCodes, DiagOutputTable, ::testing::Values(
    DiagOutputCase{1, 1, 50.0, 0, 0, 12.0, 4.0, "mA"},
    DiagOutputCase{1, 2, 0.0,  0, 0, 4.0,  3.5, "mA"},
    DiagOutputCase{1, 3, 100., 0, 0, 20.0, 20.0, "mA"},
    DiagOutputCase{1, 0, 50.0, 0, 0, 12.0, 22.0, "mA"},
    DiagOutputCase{2, 1, 50.0, 0, 0, 5.0,  0.0, "V"},
    DiagOutputCase{2, 4, 50.0, 0, 0, 5.0,  11.0, "V"},
    DiagOutputCase{3, 3, 50.0, 0, 0, 2.5,  5.0, "V"},
    DiagOutputCase{3, 9, 50.0, 0, 0, 2.5,  5.5, "V"},
    DiagOutputCase{4, 0, 25.0, 0, 0, 2.5,  11.0, "mA"},
    DiagOutputCase{5, 2, 50.0, 0, 0, 6.0,  1.75, "mA"},
    DiagOutputCase{6, 1, 100., 0, 0, 10.0, 2.0, "V"},
    DiagOutputCase{7, 2, 50.0, 0, 0, 3.0,  0.875, "V"},
    DiagOutputCase{7, 0, 0.0,  0, 0, 1.0,  5.5, "V"},
    DiagOutputCase{8, 1, 50.0, 2, 8, 5.0,  2.0, "V"},
    DiagOutputCase{8, 2, 50.0, 2, 8, 5.0,  0.0, "V"},
    DiagOutputCase{8, 3, 50.0, 2, 8, 5.0,  8.0, "V"},
    DiagOutputCase{8, 0, 50.0, 2, 8, 5.0,  11.0, "V"},
    DiagOutputCase{8, 1, 50.0, 0, 0, 0.0,  0.0, "V"},   // range not read: 0
    DiagOutputCase{9, 3, 25.0, 4, 12, 6.0, 12.0, "mA"},
    DiagOutputCase{9, 0, 25.0, 4, 12, 6.0, 22.0, "mA"},
    DiagOutputCase{0, 3, 50.0, 0, 0, 10.0, 20.0, "mA"},
    DiagOutputCase{0, 0, 50.0, 0, 0, 10.0, 22.0, "mA"},
    DiagOutputCase{10, 1, 50.0, 0, 0, 10.0, 0.0, "mA"},
    DiagOutputCase{255, 0, 100., 0, 0, 20.0, 22.0, "mA"}));
// clang-format on

TEST(DiagTables, OutputTextShowsPercentOrTheErrorValue) {
  const TDiagOutput out = DiagOutput(1, 3, 50.0, 0, 0);
  EXPECT_EQ(FormatDiagOutput(out, 50.0, false, "ERROROUT"), "12.00 mA (50.0 %)");
  EXPECT_EQ(FormatDiagOutput(out, 50.0, true, "ERROROUT"), "20.00 mA (ERROROUT)");
  EXPECT_EQ(FormatDiagOutput(DiagOutput(3, 0, 2.0, 0, 0), 2.0, false, "x"), "0.10 V ( 2.0 %)");
}

TEST(SimTables, InputButtonBySensorAndUnit) {
  struct Case {
    uint8_t family, sensor;
    int tempUnit;
    TSimButton button;
    const char* unit;
  };
  const Case cases[] = {
      {0, 8, 0, TSimButton::INPz, "%"},        {0, 9, 0, TSimButton::INmV, "mV"},
      {0, 10, 1, TSimButton::INmV, "mV"},      {0, 48, 0, TSimButton::INOhm, "Ohm"},
      {0, 1, 1, TSimButton::INoC, "\u00B0C"},  // the K38R simulates in °C only
      {2, 5, 1, TSimButton::INOhm, "Ohm"},     {2, 6, 0, TSimButton::INmV, "mV"},
      {2, 7, 1, TSimButton::INmV, "mV"},       {2, 8, 1, TSimButton::INPz, "%"},
      {2, 1, 0, TSimButton::INoC, "\u00B0C"},  {2, 1, 1, TSimButton::INoF, "\u00B0F"},
      {2, 48, 1, TSimButton::INoF, "\u00B0F"}, {5, 1, 0, TSimButton::None, ""},
  };
  for (const auto& c : cases) {
    const TSimInput in = SimInputFor(c.family, c.sensor, c.tempUnit);
    EXPECT_EQ(in.Button, c.button) << int(c.family) << "/" << int(c.sensor);
    EXPECT_EQ(in.Unit, QString::fromUtf8(c.unit)) << int(c.family) << "/" << int(c.sensor);
  }
}

TEST(SimTables, OutputConversionRoundTripsEveryCode) {
  struct Case {
    uint8_t code;
    TSimButton button;
    double lo, hi;
    const char* scaleLo;
    const char* scaleHi;
  };
  const Case cases[] = {
      {0, TSimButton::OUTmA, 0, 20, "0.0 ", "20.0 "},
      {1, TSimButton::OUTmA, 4, 20, "4,0 ", "20,0 "},
      {2, TSimButton::OUTV, 0, 10, "0.0 ", "10.0 "},
      {3, TSimButton::OUTV, 0, 5, "0.0 ", "5.0 "},
      {4, TSimButton::OUTmA, 0, 10, "0.0 ", "10.0 "},
      {5, TSimButton::OUTmA, 2, 10, "2.0 ", "10.0 "},
      {6, TSimButton::OUTV, 2, 10, "2.0 ", "10.0 "},
      {7, TSimButton::OUTV, 1, 5, "1.0 ", "5.0 "},
      {10, TSimButton::OUTmA, 0, 20, "0.0 ", "20.0 "},
      {200, TSimButton::OUTmA, 0, 20, "0.0 ", "20.0 "},
  };
  for (const auto& c : cases) {
    const TSimOutput o = SimOutputFor(c.code, 0, 0);
    EXPECT_EQ(o.Button, c.button) << int(c.code);
    EXPECT_EQ(o.Unit, c.button == TSimButton::OUTV ? "V" : "mA");
    EXPECT_DOUBLE_EQ(o.Lo, c.lo);
    EXPECT_DOUBLE_EQ(o.Hi, c.hi);
    EXPECT_EQ(o.ScaleLo, c.scaleLo);
    EXPECT_EQ(o.ScaleHi, c.scaleHi);
    // The ends of the window range are the ends of the span.
    EXPECT_NEAR(o.ToRegister(c.lo), 0.0, 1e-9) << int(c.code);
    EXPECT_NEAR(o.ToRegister(c.hi), 100.0, 1e-9) << int(c.code);
    EXPECT_NEAR(o.FromRegister(o.ToRegister(c.lo + 1.0)), c.lo + 1.0, 1e-9);
  }
  EXPECT_NEAR(SimOutputFor(1, 0, 0).ToRegister(12.0), 50.0, 1e-9);
  EXPECT_NEAR(SimOutputFor(1, 0, 0).FromRegister(50.0), 12.0, 1e-9);
}

TEST(SimTables, AdjustableOutputFollowsTheDeviceRange) {
  const TSimOutput v = SimOutputFor(8, 2.0, 8.0);
  EXPECT_EQ(v.Button, TSimButton::OUTV);
  EXPECT_DOUBLE_EQ(v.Lo, 2.0);
  EXPECT_DOUBLE_EQ(v.Hi, 8.0);
  EXPECT_NEAR(v.ToRegister(5.0), 50.0, 1e-9);
  const TSimOutput i = SimOutputFor(9, 4.0, 12.0);
  EXPECT_EQ(i.Button, TSimButton::OUTmA);
  EXPECT_NEAR(i.ToRegister(12.0), 100.0, 1e-9);
  EXPECT_NEAR(i.FromRegister(0.0), 4.0, 1e-9);
  // Without a range (older firmware, or a device reporting 0..0) nothing may
  // divide by zero: the window falls back to 0-20 mA.
  for (uint8_t code : {uint8_t{8}, uint8_t{9}}) {
    const TSimOutput o = SimOutputFor(code, 0.0, 0.0);
    EXPECT_EQ(o.Button, TSimButton::OUTmA);
    EXPECT_DOUBLE_EQ(o.Factor, 5.0);
    EXPECT_TRUE(std::isfinite(o.ToRegister(10.0)));
  }
}

TEST(SimTables, TrackPositionAndValueAreTied) {
  EXPECT_EQ(TrackPosition(12.0, 4.0, 20.0), 50);
  EXPECT_EQ(TrackPosition(4.0, 4.0, 20.0), 0);
  EXPECT_EQ(TrackPosition(20.0, 4.0, 20.0), 100);
  EXPECT_EQ(TrackPosition(4.08, 4.0, 20.0), 1);  // 0.5 rounds up
  EXPECT_EQ(TrackPosition(4.07, 4.0, 20.0), 0);
  EXPECT_EQ(TrackPosition(7.0, 5.0, 5.0), 0);     // empty range
  EXPECT_EQ(TrackPosition(-10.0, 0.0, 10.0), 0);  // outside: clamped
  EXPECT_EQ(TrackPosition(30.0, 0.0, 10.0), 100);
  EXPECT_DOUBLE_EQ(TrackValue(50, 4.0, 20.0), 12.0);
  EXPECT_DOUBLE_EQ(TrackValue(100, -50.0, 150.0), 150.0);
  EXPECT_DOUBLE_EQ(TrackValue(0, -50.0, 150.0), -50.0);
}
