// Range lists of the temperature transmitters: the values a sensor offers,
// their texts in °C and °F, and what the stored range selects.
#include <gtest/gtest.h>

#include <limits>

#include "Kr713x0RangeLists.h"

namespace {

QStringList Steps(int from, int to, int step) {
  QStringList l;
  for (int v = from; v <= to; v += step) l << QString::number(v);
  return l;
}

const TSensorEntry& Sensor(TKr713x0Model m, int i) { return Kr713x0Info(m).Sensors[i]; }

}  // namespace

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const std::pair<double, double> cases[] = {{0.5, 0},    {1.5, 2},          {2.5, 2},
                                             {-0.5, 0},   {-1.5, -2},        {-2.5, -2},
                                             {2.4999, 2}, {-13.0000018, -13}};
  for (auto [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(RangeLists, Pt2000OffersStartsUpTo350AndEndsFromMinus150To400) {
  const auto& info = Kr713x0Info(TKr713x0Model::Kr71300);
  const TSensorEntry& pt2000 = Sensor(TKr713x0Model::Kr71300, 4);
  ASSERT_EQ(pt2000.Code, 31);
  EXPECT_EQ(BuildStartList(info, pt2000, 0).Texts, Steps(-200, 300, 25) << "350");
  EXPECT_EQ(BuildEndList(info, pt2000, 0).Texts, Steps(-150, 400, 25));
}

TEST(RangeLists, StoredEndBeyondTheSensorFallsBackToTheLastEntry) {
  const auto& info = Kr713x0Info(TKr713x0Model::Kr71300);
  const TRangeSelection s =
      BuildRangeLists(info, Sensor(TKr713x0Model::Kr71300, 4), 0, 0.0f, 850.0f);
  EXPECT_EQ(s.End.Texts.value(s.EndIndex), "400");
  EXPECT_EQ(s.EndTemp, 400.0f);
  EXPECT_EQ(s.Start.Texts.value(s.StartIndex), "0");
  EXPECT_EQ(s.StartTemp, 0.0f);
}

TEST(RangeLists, StoredStartMissingFallsBackToTheFirstEntry) {
  const auto& info = Kr713x0Info(TKr713x0Model::Kr71500);
  const TRangeSelection s =
      BuildRangeLists(info, Sensor(TKr713x0Model::Kr71500, 0), 0, 12.0f, 100.0f);
  EXPECT_EQ(s.StartIndex, 0);
  EXPECT_EQ(s.Start.Texts.first(), "-50");  // Ni 100 from -60 °C: first start entry -50
  EXPECT_EQ(s.StartTemp, -50.0f);
}

TEST(RangeLists, Kr71700NeverOffersAStartOf200OrMore) {
  const auto& info = Kr713x0Info(TKr713x0Model::Kr71700);
  for (const TSensorEntry& s : info.Sensors) {
    const QStringList starts = BuildStartList(info, s, 0).Texts;
    ASSERT_FALSE(starts.isEmpty()) << s.NameDe;
    for (const QString& t : starts) EXPECT_LT(t.toInt(), 200) << s.NameDe;
  }
  // The KTY84 reaches 300 °C: its ends go there, its starts stop at 175.
  const TSensorEntry& kty84 = Sensor(TKr713x0Model::Kr71700, 11);
  EXPECT_EQ(BuildStartList(info, kty84, 0).Texts.last(), "175");
  EXPECT_EQ(BuildEndList(info, kty84, 0).Texts.last(), "300");
}

TEST(RangeLists, ThermocoupleTypeBIsLimitedByTheTables) {
  const auto& info = Kr713x0Info(TKr713x0Model::Kr71900);
  const TSensorEntry& typeB = Sensor(TKr713x0Model::Kr71900, 3);
  ASSERT_EQ(typeB.Code, 14);
  EXPECT_EQ(BuildStartList(info, typeB, 0).Texts, Steps(250, 300, 25)
                                                      << Steps(350, 700, 50) << "800"
                                                      << "900"
                                                      << "1000");
  EXPECT_EQ(BuildEndList(info, typeB, 0).Texts, Steps(350, 1000, 25)
                                                    << Steps(1050, 1400, 50) << "1500"
                                                    << "1600"
                                                    << "1700"
                                                    << "1800");
}

TEST(RangeLists, FahrenheitShowsConvertedValuesAndKeepsTheStoredRange) {
  const auto& info = Kr713x0Info(TKr713x0Model::Kr71300);
  const TRangeSelection s =
      BuildRangeLists(info, Sensor(TKr713x0Model::Kr71300, 0), 1, -200.0f, 100.0f);
  EXPECT_EQ(s.Start.Tag, 1);
  EXPECT_EQ(s.Start.Texts.first(), "-328");
  EXPECT_EQ(s.Start.Texts.value(s.StartIndex), "-328");
  EXPECT_EQ(s.End.Texts.value(s.EndIndex), "212");
  EXPECT_EQ(s.StartTemp, -200.0f);
  EXPECT_EQ(s.EndTemp, 100.0f);
  // An entry picked in °F goes back to the same °C value.
  EXPECT_NEAR(s.End.Celsius(s.EndIndex), 100.0f, 1e-4);
  EXPECT_EQ(DisplayTempText(s.End.Celsius(s.EndIndex), 1), "212");
}

// A file may hold any single as its range: what no whole number can hold is
// shown as the number it is, not as the wrapped result of a conversion.
TEST(RangeLists, TextOfARangeBeyondEveryWholeNumber) {
  const struct {
    float Celsius;
    int Unit;
    const char* Text;
  } cases[] = {
      {-3.0e19f, 0, "-30000001041030971392"},
      {1.0e38f, 0, "99999996802856924650656260769173209088"},
      {1.0e38f, 1, "179999996273383424736348311779236904960"},
      {std::numeric_limits<float>::quiet_NaN(), 0, "nan"},
      {-std::numeric_limits<float>::infinity(), 0, "-inf"},
      {-4.4e18f, 0, "-4400000068388651008"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(DisplayTempText(c.Celsius, c.Unit), QString::fromLatin1(c.Text));
  }
  const TRangeSelection s =
      BuildRangeLists(Kr713x0Info(TKr713x0Model::Kr71300),
                      Sensor(TKr713x0Model::Kr71300, 0), 0, -3.0e38f, 3.0e38f);
  EXPECT_EQ(s.StartIndex, 0);
  EXPECT_EQ(s.EndIndex, s.End.Texts.size() - 1);
}

TEST(RangeLists, FahrenheitFallbackStoresTheEntryInCelsius) {
  const auto& info = Kr713x0Info(TKr713x0Model::Kr71300);
  const TRangeSelection s =
      BuildRangeLists(info, Sensor(TKr713x0Model::Kr71300, 4), 1, 0.0f, 850.0f);
  EXPECT_EQ(s.End.Texts.value(s.EndIndex), "752");  // 400 °C
  EXPECT_NEAR(s.EndTemp, 400.0f, 1e-3);
}

TEST(RangeLists, EveryModelOffersTheDefaultRangeForItsFirstSensor) {
  // Start-up preselects 0 ... 100 °C; every first sensor must offer it.
  for (auto m : {TKr713x0Model::Kr71300, TKr713x0Model::Kr71500, TKr713x0Model::Kr71700,
                 TKr713x0Model::Kr71900}) {
    const auto& info = Kr713x0Info(m);
    const TRangeSelection s = BuildRangeLists(info, info.Sensors[0], 0, 0.0f, 100.0f);
    EXPECT_EQ(s.Start.Texts.value(s.StartIndex), "0") << info.UnitName;
    EXPECT_EQ(s.End.Texts.value(s.EndIndex), "100") << info.UnitName;
  }
}
