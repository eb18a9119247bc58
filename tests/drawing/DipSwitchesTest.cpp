// DIP-switch words of the KR713x0 family and their drawing on the bank.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "DipBankPainter.h"
#include "DipSwitches.h"

namespace {
TKrDipSelection Pt1000TwoWire() {
  TKrDipSelection s;
  s.Model = TKrModel::Kr71300;
  s.SensorDip = 3;
  s.ConnectionIndex = 2;
  s.StartText = "-50";
  s.EndText = "150";
  s.Output = 1;
  s.Kennlinie = 1;
  s.Fehler = 1;
  return s;
}

std::vector<int> OnSwitches(uint32_t bits) {
  std::vector<int> on;
  for (int n = 1; n <= 10; ++n)
    if (bits & (1u << (n - 1))) on.push_back(n);
  return on;
}

// Switches shown ON in a drawn bank: the upper half of the slot is the light one.
std::vector<int> OnSwitchesInPicture(const QImage& img) {
  std::vector<int> on;
  for (int n = 1; n <= 10; ++n) {
    const int x = DipSwitchX(n) + 3;
    if (qGray(img.pixel(x, 16)) > qGray(img.pixel(x, 24))) on.push_back(n);
  }
  return on;
}

TEST(DipWord, DefaultConfigurationIsAllOff) {
  TKrDipSelection s;
  s.SensorDip = 0;
  s.ConnectionIndex = 0;
  s.StartText = "0";
  s.EndText = "100";
  for (TKrModel m : {TKrModel::Kr71300, TKrModel::Kr71500, TKrModel::Kr71700, TKrModel::Kr71900}) {
    s.Model = m;
    EXPECT_EQ(ComputeDipWord(s), 0u) << int(m);
  }
}

TEST(DipWord, Pt1000TwoWireExampleAndItsBanks) {
  const uint32_t w = ComputeDipWord(Pt1000TwoWire());
  EXPECT_EQ(w, 864499u);
  EXPECT_EQ(OnSwitches(DipBankSwitches(w, 0)), (std::vector<int>{1, 2, 5, 6, 7, 8}));
  EXPECT_EQ(OnSwitches(DipBankSwitches(w, 1)), (std::vector<int>{3, 4, 7, 9, 10}));
  // The same switches on the drawn pictures.
  EXPECT_EQ(OnSwitchesInPicture(RenderDipBank(DipBankSwitches(w, 0), DipBankHighlight(w, 0))),
            (std::vector<int>{1, 2, 5, 6, 7, 8}));
  EXPECT_EQ(OnSwitchesInPicture(RenderDipBank(DipBankSwitches(w, 1), DipBankHighlight(w, 1))),
            (std::vector<int>{3, 4, 7, 9, 10}));
}

TEST(DipWord, FahrenheitTextsMapBackToTheSameCodes) {
  TKrDipSelection c = Pt1000TwoWire();
  TKrDipSelection f = c;
  f.StartText = "-58";  // -50 °C
  f.StartTag = 1;
  f.EndText = "302";  // 150 °C
  f.EndTag = 1;
  EXPECT_EQ(ComputeDipWord(f), ComputeDipWord(c));
  EXPECT_EQ(KrStartCode(TKrModel::Kr71300, "-328", 1), std::optional<uint8_t>(1));  // -200 °C
  EXPECT_EQ(KrEndCode(TKrModel::Kr71300, "212", 1), std::optional<uint8_t>(0));     // 100 °C
  // A °F text read as °C finds another entry or none.
  EXPECT_FALSE(KrStartCode(TKrModel::Kr71300, "-58", 0).has_value());
  EXPECT_FALSE(KrStartCode(TKrModel::Kr71300, "abc", 1).has_value());
}

struct LayoutCase {
  const char* name;
  TKrModel model;
  int sensorDip, connection;
  const char *start, *end;
  uint32_t expected;
};
class DipLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DipLayout, PlacesEachFieldOnItsSwitches) {
  const LayoutCase& c = GetParam();
  TKrDipSelection s;
  s.Model = c.model;
  s.SensorDip = c.sensorDip;
  s.ConnectionIndex = c.connection;
  s.StartText = c.start;
  s.EndText = c.end;
  EXPECT_EQ(ComputeDipWord(s), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Models, DipLayout,
    ::testing::Values(
        LayoutCase{"Kr71500ThreeWire", TKrModel::Kr71500, 6, 1, "0", "100", 6u | 1u << 3},
        // KTY: five sensor bits, the connection on bit 5, starts from bit 6.
        LayoutCase{"Kr71700", TKrModel::Kr71700, 26, 1, "-50", "175", 26u | 1u << 5 | 7u << 6 | 13u << 10},
        LayoutCase{"Kr71700NoStartAbove175", TKrModel::Kr71700, 0, 0, "200", "300", 18u << 10},
        // Thermocouples: "aus" is switch 5, "intern" leaves it off.
        LayoutCase{"Kr71900Aus", TKrModel::Kr71900, 0, 1, "0", "100", 1u << 4},
        LayoutCase{"Kr71900Intern", TKrModel::Kr71900, 0, 0, "0", "100", 0u},
        LayoutCase{"Kr71900TypeS", TKrModel::Kr71900, 11, 0, "1000", "1800", 11u | 31u << 5 | 58u << 10},
        LayoutCase{"Kr71900End2500", TKrModel::Kr71900, 2, 0, "0", "2500", 2u | 63u << 10},
        // A start text without a match leaves switches 6-10 of S1 off.
        LayoutCase{"StartWithoutMatch", TKrModel::Kr71300, 0, 0, "13", "100", 0u},
        LayoutCase{"NoSelections", TKrModel::Kr71300, -1, -1, "", "", 0u},
        // 1425 exists in the RTD columns only.
        LayoutCase{"Kr71900No1425", TKrModel::Kr71900, 0, 0, "0", "1425", 0u}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DipWord, OutputCharacteristicAndErrorOnS2) {
  TKrDipSelection s;
  s.StartText = "0";
  s.EndText = "100";
  s.Output = 3;
  s.Kennlinie = 1;
  s.Fehler = 1;
  EXPECT_EQ(ComputeDipWord(s), 3u << 16 | 1u << 18 | 1u << 19);
  s.Output = 7;  // not an output of this family: cannot reach switch 9
  s.Kennlinie = 0;
  s.Fehler = 0;
  EXPECT_EQ(ComputeDipWord(s), 3u << 16);
}

// One switch, pixel by pixel: B black, W white, G grey, Y yellow, '.' body.
// Columns x ... x + 7, rows 12 ... 28.
const char* const kOn[] = {
    "BBBBBBBB", "BWWWWWBB", "BWWWWWBB", "BWWWWWBB", "BWWWWWBB", "BWWWWWBB", "BWWWWWBB",
    "BBBBBBBB", "BBBBBBBB", "BGGGGGB.", "BGGGGGB.", "BGGGGGB.", "BGGGGGB.", "BGGGGGB.",
    "BGGGGGB.", "BBBBBBB.", "........"};
const char* const kOff[] = {
    "BBBBBBB.", "BGGGGGB.", "BGGGGGB.", "BGGGGGB.", "BGGGGGB.", "BGGGGGB.", "BGGGGGB.",
    "BBBBBBBB", "BBBBBBBB", "BWWWWWBB", "BWWWWWBB", "BWWWWWBB", "BWWWWWBB", "BWWWWWBB",
    "BWWWWWBB", "BBBBBBBB", "........"};

void ExpectSwitch(const QImage& img, int n, const char* const pattern[17], bool yellow = false) {
  for (int row = 0; row < 17; ++row) {
    for (int col = 0; col < 8; ++col) {
      const QRgb px = img.pixel(DipSwitchX(n) + col, 12 + row);
      QRgb want;
      switch (pattern[row][col]) {
        case 'B': want = qRgb(0, 0, 0); break;
        case 'W': want = yellow ? qRgb(255, 255, 0) : qRgb(255, 255, 255); break;
        case 'G': want = qRgb(128, 128, 128); break;
        default: continue;
      }
      ASSERT_EQ(px, want) << "switch " << n << " at " << col << "," << 12 + row;
    }
  }
}

TEST(DipBank, SwitchRectanglesAreExact) {
  const QImage img = RenderDipBank(0b0000000101);  // 1 and 3 ON
  ASSERT_EQ(img.size(), QSize(116, 40));
  ExpectSwitch(img, 1, kOn);
  ExpectSwitch(img, 2, kOff);
  ExpectSwitch(img, 3, kOn);
  ExpectSwitch(img, 10, kOff);
}

TEST(DipBank, WordSevenLightsTheFirstThreeSwitches) {
  const uint32_t w = 7;
  const QImage img = RenderDipBank(DipBankSwitches(w, 0), DipBankHighlight(w, 0));
  for (int n = 1; n <= 3; ++n) ExpectSwitch(img, n, kOn, true);
  ExpectSwitch(img, 4, kOff);
  EXPECT_EQ(DipBankHighlight(w, 1), 0u);
  EXPECT_EQ(DipBankHighlight(864499, 0), 0u);
}
}  // namespace
