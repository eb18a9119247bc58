// Transfer-function diagram: readouts at the plot's edges, the zero line, and
// that the picture shows the same curve the readout reports.
#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <set>

#include "DiagramGeometry.h"
#include "DiagramPainter.h"

namespace {
const QColor kBg(0xF0, 0xF0, 0xF0);
const QColor kGrey(0x80, 0x80, 0x80);
const QRgb kCurve = qRgb(232, 140, 41);
const TReadoutTexts kTexts{"Temp:", " °C", " - Ausgang:"};

TDiagramInput Kr(int output, int kennlinie, int fehler, const char* start, const char* end,
                 const char* unit = "°C") {
  return KrDiagramInput(output, kennlinie, fehler, start, end, unit, kBg);
}

struct ReadoutCase {
  const char* name;
  int output, kennlinie, fehler;
  const char *start, *end;
  int x, y;
  const char* expected;
};

class Readout : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(Readout, ShowsTemperatureAndOutputInGermanFormat) {
  const ReadoutCase& c = GetParam();
  const TDiagramGeometry g =
      ComputeDiagramGeometry(Kr(c.output, c.kennlinie, c.fehler, c.start, c.end));
  EXPECT_EQ(DiagramReadout(g, c.x, c.y, kTexts, QLocale(QLocale::German)),
            QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Readout,
    ::testing::Values(
        // 4 ... 20 mA, rising, error high: ramp from 3.8 mA to 20.5 mA.
        ReadoutCase{"RangeStart", 1, 0, 0, "0", "100", 70, 60, "Temp: 0 °C - Ausgang: 4,00 mA"},
        ReadoutCase{"RangeEnd", 1, 0, 0, "0", "100", 264, 60, "Temp: 100 °C - Ausgang: 20,00 mA"},
        ReadoutCase{"RightEdgeSaturates", 1, 0, 0, "0", "100", 291, 60,
                    "Temp: 114 °C - Ausgang: 20,50 mA"},
        ReadoutCase{"LeftEdgeSaturates", 1, 0, 0, "0", "100", 45, 60,
                    "Temp: -13 °C - Ausgang: 3,80 mA"},
        ReadoutCase{"Middle", 1, 0, 0, "0", "100", 167, 126, "Temp: 50 °C - Ausgang: 12,00 mA"},
        // Error low keeps the output inside 4 ... 20 mA.
        ReadoutCase{"ErrorLowLeft", 1, 0, 1, "0", "100", 45, 6, "Temp: -13 °C - Ausgang: 4,00 mA"},
        ReadoutCase{"ErrorLowRight", 1, 0, 1, "0", "100", 291, 6, "Temp: 114 °C - Ausgang: 20,00 mA"},
        // Falling 0 ... 10 V, error high.
        ReadoutCase{"FallingLeft", 2, 1, 0, "0", "100", 45, 60, "Temp: -13 °C - Ausgang: 10,25 V"},
        ReadoutCase{"FallingRight", 2, 1, 0, "0", "100", 291, 60, "Temp: 114 °C - Ausgang: 0,00 V"},
        ReadoutCase{"FiveVolt", 3, 0, 1, "-50", "150", 264, 60, "Temp: 150 °C - Ausgang: 5,00 V"},
        // Outside the plot, or an empty range: no readout.
        ReadoutCase{"LeftOfPlot", 1, 0, 0, "0", "100", 44, 60, ""},
        ReadoutCase{"RightOfPlot", 1, 0, 0, "0", "100", 292, 60, ""},
        ReadoutCase{"AbovePlot", 1, 0, 0, "0", "100", 100, 5, ""},
        ReadoutCase{"BelowPlot", 1, 0, 0, "0", "100", 100, 127, ""},
        ReadoutCase{"EmptyRange", 1, 0, 0, "100", "100", 100, 60, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiagramGeometry, RampReachesSaturationLimits) {
  // Rising 4 ... 20 mA with error high runs from (67.575, 19 %) to (270.0625, 102.5 %).
  const TCharacteristic c = FixedCharacteristic(0, true, true);
  EXPECT_DOUBLE_EQ(c.XA, 67.575);
  EXPECT_DOUBLE_EQ(c.LowOut, 19.0);
  EXPECT_DOUBLE_EQ(c.XB, 270.0625);
  EXPECT_DOUBLE_EQ(c.HighOut, 102.5);
  // Falling 0 ... 10 V, error high: starts left of the range at 102.5 %.
  const TCharacteristic f = FixedCharacteristic(1, true, false);
  EXPECT_DOUBLE_EQ(f.XA, 70.0 - 194.0 * 2.5 / 100.0);
  EXPECT_DOUBLE_EQ(f.XB, 264.0);
  EXPECT_DOUBLE_EQ(f.HighOut, 0.0);
}

TEST(DiagramGeometry, AdjustableOutputStopsAtZero) {
  // 0 ... 10 V adjustable, begin 0: no room below 0, the ramp starts at 70.
  const TCharacteristic c = AdjustableCharacteristic(0, true, 8, 0.0, 10.0);
  EXPECT_DOUBLE_EQ(c.LowOut, 0.0);
  EXPECT_DOUBLE_EQ(c.XA, 70.0);
  EXPECT_DOUBLE_EQ(c.HighOut, 102.5);
  // 4 ... 20 mA adjustable current: 2.5 % of the 16 mA span beyond each end.
  const TCharacteristic i = AdjustableCharacteristic(0, true, 9, 4.0, 20.0);
  EXPECT_DOUBLE_EQ(i.LowOut, 5.0 * (4.0 - 0.4));
  EXPECT_DOUBLE_EQ(i.HighOut, 5.0 * 20.4);
  EXPECT_DOUBLE_EQ(i.XA, 70.0 - 194.0 * 2.5 / 100.0);
}

TEST(DiagramGeometry, ZeroColumnRoundsHalfToEven) {
  EXPECT_EQ(ZeroColumn(-50, 150), 118);  // 118.5
  EXPECT_EQ(ZeroColumn(0, 100), 70);
  EXPECT_EQ(ZeroColumn(-100, 100), 167);
  EXPECT_FALSE(ZeroColumn(20, 20).has_value());
}

TEST(DiagramGeometry, FahrenheitRelabelsWithoutMovingTheCurve) {
  const TDiagramGeometry c = ComputeDiagramGeometry(Kr(1, 0, 0, "0", "100"));
  const TDiagramGeometry f = ComputeDiagramGeometry(Kr(1, 0, 0, "32", "212", "°F"));
  EXPECT_DOUBLE_EQ(c.Curve.XA, f.Curve.XA);
  EXPECT_DOUBLE_EQ(c.Curve.XB, f.Curve.XB);
  const TReadoutTexts texts{"Temp:", " °F", " - Ausgang:"};
  EXPECT_EQ(DiagramReadout(f, 264, 60, texts, QLocale(QLocale::German)),
            QString::fromUtf8("Temp: 212 °F - Ausgang: 20,00 mA"));

  // The drawn curve is the same set of pixels in both units.
  auto curvePixels = [](const QImage& img) {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) == kCurve) s.insert({x, y});
    return s;
  };
  const auto pc = curvePixels(RenderDiagram(Kr(1, 0, 0, "0", "100")));
  const auto pf = curvePixels(RenderDiagram(Kr(1, 0, 0, "32", "212", "°F")));
  EXPECT_GT(pc.size(), 600u);
  EXPECT_EQ(pc, pf);
}

// Pixel checks of the drawn picture.
class DiagramPixels : public ::testing::Test {
 protected:
  static bool Is(const QImage& img, int x, int y, const QColor& c) {
    return img.pixel(x, y) == c.rgb();
  }
  static bool HasInk(const QImage& img, QRect r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(img.pixel(x, y)) < 100) return true;
    return false;
  }
};

TEST_F(DiagramPixels, FrameGridAndRangeLines) {
  // An empty range draws the grid but no curve, so every grid pixel is free.
  const QImage img = RenderDiagram(Kr(0, 0, 1, "50", "50"));
  ASSERT_EQ(img.size(), QSize(301, 173));
  EXPECT_TRUE(Is(img, 0, 0, kGrey));
  EXPECT_TRUE(Is(img, 300, 172, kGrey));
  EXPECT_TRUE(Is(img, 150, 172, kGrey));
  EXPECT_TRUE(Is(img, 5, 5, kBg));
  // Grid rows of the three-label layout, ending one pixel short of x = 291.
  for (int y : {6, 66, 126, 127}) {
    EXPECT_TRUE(Is(img, 45, y, kGrey)) << y;
    EXPECT_TRUE(Is(img, 290, y, kGrey)) << y;
    EXPECT_TRUE(Is(img, 291, y, kBg)) << y;
  }
  EXPECT_TRUE(Is(img, 200, 54, kBg));  // no live-zero rows
  EXPECT_TRUE(Is(img, 200, 102, kBg));
  // Range lines from y = 0 to 129.
  for (int x : {70, 264}) {
    EXPECT_TRUE(Is(img, x, 1, kGrey)) << x;
    EXPECT_TRUE(Is(img, x, 129, kGrey)) << x;
    EXPECT_TRUE(Is(img, x, 130, kBg)) << x;
  }
}

TEST_F(DiagramPixels, LiveZeroLayoutHasFourGridRows) {
  const QImage img = RenderDiagram(Kr(1, 0, 1, "0", "100"));
  for (int y : {6, 54, 102, 126, 127}) EXPECT_TRUE(Is(img, 200, y, kGrey) || img.pixel(200, y) == kCurve) << y;
  EXPECT_TRUE(Is(img, 200, 66, kBg) || img.pixel(200, 66) == kCurve);
  // Labels end at x = 42: ink left of it at the "0 mA" row, none right of it.
  EXPECT_TRUE(HasInk(img, QRect(20, 120, 23, 12)));
  EXPECT_FALSE(HasInk(img, QRect(43, 120, 1, 5)));
}

TEST_F(DiagramPixels, ZeroLineAndLabel) {
  // -50 ... 150: zero at x = 118 and 117, with its "0" under it.
  QImage img = RenderDiagram(Kr(0, 0, 1, "-50", "150"));
  EXPECT_TRUE(Is(img, 118, 20, kGrey));
  EXPECT_TRUE(Is(img, 117, 20, kGrey));
  EXPECT_TRUE(Is(img, 119, 20, kBg));
  EXPECT_TRUE(Is(img, 116, 20, kBg));
  EXPECT_TRUE(HasInk(img, QRect(115, 131, 8, 14)));
  // 0 ... 100: on the range-start line, doubled at 69, no label of its own
  // (the area right of the start text stays empty).
  img = RenderDiagram(Kr(0, 0, 1, "0", "100"));
  EXPECT_TRUE(Is(img, 69, 20, kGrey));
  EXPECT_TRUE(Is(img, 68, 20, kBg));
  EXPECT_FALSE(HasInk(img, QRect(100, 131, 30, 14)));
  // 100 ... 200: zero lies left of the plot; nothing drawn for it.
  img = RenderDiagram(Kr(0, 0, 1, "100", "200"));
  EXPECT_TRUE(Is(img, 69, 20, kBg));
}

TEST_F(DiagramPixels, CurveFollowsTheGeometry) {
  const TDiagramInput in = Kr(1, 0, 0, "0", "100");
  const QImage img = RenderDiagram(in);
  const TDiagramGeometry g = ComputeDiagramGeometry(in);
  // Flat parts at 19 % (y = 103) and 102.5 % (y = 3), the ramp in between.
  EXPECT_EQ(img.pixel(55, 103), kCurve);
  EXPECT_EQ(img.pixel(280, 3), kCurve);
  for (int x : {100, 167, 230}) {
    const int y = 126 - qRound(120.0 * OutputAt(g, x) / 100.0);
    bool near = false;
    for (int dy = -2; dy <= 2; ++dy) near |= img.pixel(x, y + dy) == kCurve;
    EXPECT_TRUE(near) << x;
  }
}

TEST_F(DiagramPixels, EmptyRangeDrawsNoCurve) {
  const QImage img = RenderDiagram(Kr(0, 0, 0, "50", "50"));
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ASSERT_NE(img.pixel(x, y), kCurve);
}

TEST(DiagramPainting, ScalesIntoAnyTarget) {
  // The report draws the diagram at another size; the frame follows the target.
  QImage img(602, 346, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  PaintDiagram(p, KrDiagramInput(1, 0, 0, "0", "100", "°C", kBg), QRectF(0, 0, 602, 346));
  p.end();
  EXPECT_EQ(img.pixel(300, 170), kBg.rgb());
  EXPECT_TRUE(img.pixel(0, 100) == kGrey.rgb() || img.pixel(1, 100) == kGrey.rgb());
  EXPECT_EQ(img.pixel(560, 6), kCurve);  // 102.5 % at twice the scale
}
}  // namespace
