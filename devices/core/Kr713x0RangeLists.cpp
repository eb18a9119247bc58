/*
 * Builds the start and end lists a sensor offers and finds the entries that show a stored range.
 * The table rows are filtered by the sensor's limits in °C and only then converted to text in the
 * display unit. Stored values are matched by that text, so both sides must go through
 * DisplayTempText with the same unit. BuildRangeLists runs the whole path and replaces a value
 * that its list lacks.
 */
#include "Kr713x0RangeLists.h"

#include <cfenv>
#include <cmath>

#include "Temperature.h"

double RoundHalfEven(double v) {
  // nearbyint follows the current rounding mode, which is to-nearest-even
  // unless someone changed it; say so explicitly instead of relying on it.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v);
  std::fesetround(saved);
  return r;
}

float ToDisplayTempF(float celsius, int tempUnit) {
  return static_cast<float>(ToDisplayTemp(celsius, tempUnit));
}
float FromDisplayTempF(float shown, int tempUnit) {
  return static_cast<float>(FromDisplayTemp(shown, tempUnit));
}
float ToDisplaySpanF(float span, int tempUnit) {
  return static_cast<float>(ToDisplaySpan(span, tempUnit));
}

QString DisplayTempText(float celsius, int tempUnit) {
  // A range from a damaged or foreign file may hold any single, infinities
  // and NaN included: beyond what a whole number holds, the number's own
  // text, never a conversion that overflows.
  const double shown = RoundHalfEven(ToDisplayTempF(celsius, tempUnit));
  // The bound lies just below the largest long long, about 9.22e18, so the cast cannot overflow.
  if (std::isfinite(shown) && std::fabs(shown) < 9.0e18)
    return QString::number(static_cast<long long>(shown));
  return QString::number(shown, 'f', 0);
}

// Comparing texts matches to the whole display unit: in °C a stored 99.6 finds the entry "100".
int TRangeList::Find(float celsius) const { return Texts.indexOf(DisplayTempText(celsius, Tag)); }

float TRangeList::Celsius(int index) const {
  if (index < 0 || index >= Texts.size()) return 0.0f;
  return FromDisplayTempF(Texts[index].toFloat(), Tag);
}

namespace {

template <size_t N>
TRangeList BuildList(const std::array<TRangeEntry, N>& table, int column, double low, double high,
                     int tempUnit) {
  TRangeList list;
  list.Tag = tempUnit;
  for (const TRangeEntry& e : table) {
    const QString text = QString::fromLatin1(e.Text[column]);
    // An empty text means that this model's column has no value in the row.
    if (text.isEmpty()) continue;
    const int v = text.toInt();
    if (v < low || v > high) continue;
    list.Texts << DisplayTempText(static_cast<float>(v), tempUnit);
  }
  return list;
}

}  // namespace

// The highest start leaves room for the minimum span: with limits -200 and 850 and a span of 25,
// starts run from -200 to 825 and ends from -175 to 850.
TRangeList BuildStartList(const TKr713x0ModelInfo& info, const TSensorEntry& s, int tempUnit) {
  return BuildList(Kr713x0StartRanges(), info.RangeColumn, RoundHalfEven(s.MinTemp),
                   RoundHalfEven(s.MaxTemp - s.MinSpan), tempUnit);
}

TRangeList BuildEndList(const TKr713x0ModelInfo& info, const TSensorEntry& s, int tempUnit) {
  return BuildList(Kr713x0EndRanges(), info.RangeColumn, RoundHalfEven(s.MinTemp + s.MinSpan),
                   RoundHalfEven(s.MaxTemp), tempUnit);
}

// Start and end are adjusted independently, so the span between them is not checked here. A
// matched value is kept as stored, not rounded to its entry; with an empty list the index stays -1
// and the value is unchanged.
TRangeSelection BuildRangeLists(const TKr713x0ModelInfo& info, const TSensorEntry& sensor,
                                int tempUnit, float startTemp, float endTemp) {
  TRangeSelection r;
  r.StartTemp = startTemp;
  r.EndTemp = endTemp;
  r.Start = BuildStartList(info, sensor, tempUnit);
  r.StartIndex = r.Start.Find(startTemp);
  if (r.StartIndex < 0 && !r.Start.Texts.isEmpty()) {
    r.StartIndex = 0;
    r.StartTemp = r.Start.Celsius(0);
  }
  r.End = BuildEndList(info, sensor, tempUnit);
  r.EndIndex = r.End.Find(endTemp);
  if (r.EndIndex < 0 && !r.End.Texts.isEmpty()) {
    r.EndIndex = static_cast<int>(r.End.Texts.size()) - 1;
    r.EndTemp = r.End.Celsius(r.EndIndex);
  }
  return r;
}
