// The KR71100's diagram: saturation of the fixed and adjustable outputs by
// error item, readout texts by input kind, range texts, and output codes the
// tables do not know.
#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>

#include "Bitmaps.h"
#include "DiagramPainter.h"
#include "Kr71100Diagram.h"
#include "Kr71100Strings.h"
#include "Kr71100Views.h"

namespace {

const QColor kBg(0xF0, 0xF0, 0xF0);
constexpr int kPt100 = 4;
constexpr int kResistance = 28;
constexpr int kMv100 = 29;
constexpr int kPotentiometer = 31;

TKr71100DiagramSelection Selection(int row, double start, double end, int output, int kennlinie,
                                   int fehler, double outBegin = 0.0, double outEnd = 10.0) {
  TKr71100DiagramSelection s;
  s.Sensor = Kr71100SensorRow(row);
  s.Start = start;
  s.End = end;
  s.Output = output;
  s.Kennlinie = kennlinie;
  s.Fehler = fehler;
  s.OutBegin = outBegin;
  s.OutEnd = outEnd;
  return s;
}

QString ReadoutAt(const TKr71100DiagramSelection& s, int x, int y = 60) {
  const QLocale german(QLocale::German);
  const TDiagramGeometry g = ComputeDiagramGeometry(Kr71100DiagramInput(s, german, kBg));
  return DiagramReadout(g, x, y, Kr71100ReadoutTexts(*s.Sensor, s.TempUnitText), german);
}

// The output part of a readout at the plot's edges and range lines.
struct EdgeCase {
  const char* what;
  int output, kennlinie, fehler;
  double outBegin, outEnd;
  int x;
  const char* output_;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.what; }

class Kr71100Edges : public ::testing::TestWithParam<EdgeCase> {
 protected:
  void SetUp() override { Kr71100Strings().Translate("de"); }
};

TEST_P(Kr71100Edges, ReadOutputInGermanFormat) {
  const EdgeCase& c = GetParam();
  const auto s = Selection(kPt100, 0, 100, c.output, c.kennlinie, c.fehler, c.outBegin, c.outEnd);
  EXPECT_TRUE(ReadoutAt(s, c.x).endsWith(QString(" - Ausgang: ") + c.output_))
      << ReadoutAt(s, c.x).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, Kr71100Edges,
    ::testing::Values(
        EdgeCase{"adjustable current driven below", 9, 0, 0, 4.0, 20.0, 45, "3,60 mA"},
        EdgeCase{"adjustable current at its begin", 9, 0, 0, 4.0, 20.0, 70, "4,00 mA"},
        EdgeCase{"adjustable current driven above", 9, 0, 0, 4.0, 20.0, 291, "20,40 mA"},
        EdgeCase{"adjustable current held low", 9, 0, 1, 4.0, 20.0, 45, "4,00 mA"},
        EdgeCase{"adjustable current held high", 9, 0, 1, 4.0, 20.0, 291, "20,00 mA"},
        EdgeCase{"adjustable voltage from 0 stays at 0", 8, 0, 0, 0.0, 10.0, 45, "0,00 V"},
        EdgeCase{"adjustable voltage falling, driven", 8, 1, 2, 2.0, 6.0, 45, "6,10 V"},
        EdgeCase{"4 ... 20 mA falling, driven down", 1, 1, 2, 0, 10, 45, "20,50 mA"},
        EdgeCase{"4 ... 20 mA falling, driven down, right", 1, 1, 2, 0, 10, 291, "3,80 mA"},
        EdgeCase{"4 ... 20 mA falling, held at the end", 1, 1, 3, 0, 10, 45, "20,00 mA"},
        EdgeCase{"4 ... 20 mA falling, held, right", 1, 1, 3, 0, 10, 291, "4,00 mA"},
        EdgeCase{"2 ... 10 V rising, driven", 6, 0, 0, 0, 10, 45, "1,90 V"},
        EdgeCase{"1 ... 5 V rising, driven", 7, 0, 0, 0, 10, 291, "5,13 V"},
        EdgeCase{"0 ... 10 mA rising, driven", 4, 0, 0, 0, 10, 291, "10,25 mA"},
        EdgeCase{"unknown output drawn as 0 ... 20 mA", 12, 0, 1, 0, 10, 291, "20,00 mA"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(Kr71100Diagram, ReadoutTextsFollowTheInputKind) {
  Kr71100Strings().Translate("de");
  EXPECT_EQ(ReadoutAt(Selection(kPt100, -50, 150, 0, 0, 0), 70), "Temp: -50 °C - Ausgang: 0,00 mA");
  EXPECT_EQ(ReadoutAt(Selection(kResistance, 0, 5000, 0, 0, 0), 264),
            "Temp: 5000 Ohm - Ausgang: 20,00 mA");
  EXPECT_EQ(ReadoutAt(Selection(kMv100, -100, 100, 2, 0, 1), 167), "Input: 0 mV - Ausgang: 5,00 V");
  EXPECT_EQ(ReadoutAt(Selection(kPotentiometer, 0, 100, 3, 0, 1), 264),
            "Potentiometer: 100 % - Ausgang: 5,00 V");
  Kr71100Strings().Translate("fr");
  EXPECT_TRUE(ReadoutAt(Selection(kPotentiometer, 0, 100, 3, 0, 1), 264)
                  .startsWith(QString::fromUtf8("Potentiomètre: 100 % - Sortie:")));
  Kr71100Strings().Translate("en");
  EXPECT_TRUE(ReadoutAt(Selection(kMv100, -100, 100, 2, 0, 1), 167).startsWith("Input: 0 mV"));
  Kr71100Strings().Translate("de");
}

TEST(Kr71100Diagram, LabelsAndRangeTexts) {
  auto s = Selection(kPt100, -58.0, 302.0, 5, 0, 0);
  s.TempUnitText = QString::fromUtf8("°F");
  const TDiagramInput in = Kr71100DiagramInput(s, QLocale(QLocale::German), kBg);
  EXPECT_EQ(in.StartText, QString::fromUtf8("-58,0 °F"));
  EXPECT_EQ(in.EndText, QString::fromUtf8("302,0 °F"));
  EXPECT_STREQ(OutputScaleOf(in.Output).Middle, "6 mA");
  EXPECT_TRUE(OutputScaleOf(in.Output).LiveZero());

  const TDiagramInput mv =
      Kr71100DiagramInput(Selection(kMv100, -5.5, 20, 8, 0, 0), QLocale::c(), kBg);
  EXPECT_EQ(mv.StartText, "-5.5 mV");
  EXPECT_STREQ(OutputScaleOf(mv.Output).Top, "10 V");
  // An empty range gives no readout.
  const TDiagramGeometry g = ComputeDiagramGeometry(
      Kr71100DiagramInput(Selection(kPt100, 50, 50, 0, 0, 0), QLocale::c(), kBg));
  EXPECT_FALSE(g.Valid);
}

TEST(Kr71100Diagram, PictureDrawsTheReadoutsCurve) {
  const auto s = Selection(kPt100, 0, 100, 9, 0, 0, 4.0, 20.0);
  const TDiagramInput in = Kr71100DiagramInput(s, QLocale::c(), kBg);
  const QImage img = RenderDiagram(in);
  // 3.6 mA = 18 % of 20 mA at the left edge: y = 126 - round(120 * 0.18).
  EXPECT_EQ(img.pixel(50, 126 - 22), qRgb(232, 140, 41));
}

// Every wiring picture a row, connection and characteristic input can ask for
// is one the program carries.
TEST(Kr71100Diagram, EveryConnectionPictureExists) {
  for (const TKr71100Sensor& s : Kr71100Sensors())
    for (int connection = -1; connection <= 4; ++connection)
      for (uint8_t charInput : {0, 1}) {
        const char* picture = Kr71100InputViewFor(s, connection, charInput).Picture;
        EXPECT_TRUE(HasBitmap(picture)) << picture;
      }
}

// One refresh: span checks, wiring picture, diagram, DIP word and the save
// commands, from the controls' values.
TEST(Kr71100Views, OneRefreshFromTheControls) {
  Kr71100Strings().Translate("de");
  struct Case {
    const char* what;
    int row;
    int tempUnit;
    float start, end;
    int output;
    int fehler;
    float outBegin, outEnd;
    bool spanError, outputSpanError, saving, pcOnly;
    uint32_t word;
  };
  const Case cases[] = {
      {"new window", kPt100, 0, 0, 100, 0, 0, 0, 10, false, false, true, false, 0},
      {"°F 32 ... 212 is code 0 / 0", kPt100, 1, 32, 212, 0, 0, 0, 10, false, false, true, false,
       0},
      {"°F span one step short", kPt100, 1, 32, 49, 0, 0, 0, 10, true, false, false, true, 7},
      {"adjustable span 1.0", kPt100, 0, 0, 100, 9, 0, 4.0f, 5.0f, false, false, true, true, 7},
      {"adjustable span 0.9", kPt100, 0, 0, 100, 9, 0, 4.0f, 4.9f, false, true, false, true, 7},
      {"fixed output ignores the adjustable edits", kPt100, 0, 0, 100, 1, 1, 4.0f, 4.9f, false,
       false, true, false, 1u << 16 | 1u << 19},
      {"error item 2 is PC only", kPt100, 0, 0, 100, 0, 2, 0, 10, false, false, true, true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TKr71100Controls ctl;
    ctl.Sensor = Kr71100SensorRow(c.row);
    ctl.TempUnit = c.tempUnit;
    ctl.ShownStart = c.start;
    ctl.ShownEnd = c.end;
    ctl.Output = c.output;
    ctl.Fehler = c.fehler;
    ctl.OutBegin = c.outBegin;
    ctl.OutEnd = c.outEnd;
    const TKr71100Views v = ComputeKr71100Views(ctl, QLocale(QLocale::German), kBg);
    EXPECT_EQ(v.SpanError, c.spanError);
    EXPECT_EQ(v.OutputSpanError, c.outputSpanError);
    EXPECT_EQ(v.SavingAllowed, c.saving);
    EXPECT_EQ(v.PcModeOnly, c.pcOnly);
    EXPECT_EQ(v.DipWord, c.word);
    EXPECT_EQ(v.OutputRangeVisible, c.output >= 8);
    EXPECT_STREQ(v.Input.Picture, "IDB_4POL");
  }

  TKr71100Controls pot;
  pot.Sensor = Kr71100SensorRow(kPotentiometer);
  const TKr71100Views v = ComputeKr71100Views(pot, QLocale(QLocale::German), kBg);
  EXPECT_STREQ(v.Input.Picture, "IDB_POTI");
  EXPECT_EQ(v.SpanErrorText, "min. Spanne = 10 % !");
  EXPECT_EQ(v.Diagram.EndText, "100,0 %");
  // No sensor selected (a record with an unknown code): a defined state.
  const TKr71100Views none = ComputeKr71100Views(TKr71100Controls{}, QLocale::c(), kBg);
  EXPECT_TRUE(none.PcModeOnly);
  EXPECT_FALSE(none.SpanError);
}

}  // namespace
