#pragma once
// The two range lists of the temperature transmitters: which values a sensor
// offers as range start and end, in the display unit, and which entries show
// a stored range.

#include <QStringList>

#include "Kr713x0Tables.h"

// Nearest whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double v);

// Display unit conversions of the family (every sensor here measures a
// temperature); single-precision results like the values they are stored in.
float ToDisplayTempF(float celsius, int tempUnit);
float FromDisplayTempF(float shown, int tempUnit);
float ToDisplaySpanF(float span, int tempUnit);

// Text of a temperature as the lists show it: the rounded value in the unit.
QString DisplayTempText(float celsius, int tempUnit);

// A filled list: whole numbers in the display unit; Tag remembers the unit
// the list was filled in.
struct TRangeList {
  QStringList Texts;
  int Tag = 0;
  // Index of the entry showing `celsius`, or -1.
  int Find(float celsius) const;
  // Value of an entry converted back to °C (from °F when Tag is 1).
  float Celsius(int index) const;
};

TRangeList BuildStartList(const TKr713x0ModelInfo& info, const TSensorEntry& sensor, int tempUnit);
TRangeList BuildEndList(const TKr713x0ModelInfo& info, const TSensorEntry& sensor, int tempUnit);

// Both lists for a sensor with the stored range selected. A start or end that
// the list does not offer falls back to its first (start) or last (end) entry
// and the record takes that value.
struct TRangeSelection {
  TRangeList Start, End;
  int StartIndex = -1, EndIndex = -1;
  float StartTemp = 0.0f, EndTemp = 0.0f;  // °C, possibly adjusted
};
TRangeSelection BuildRangeLists(const TKr713x0ModelInfo& info, const TSensorEntry& sensor,
                                int tempUnit, float startTemp, float endTemp);
