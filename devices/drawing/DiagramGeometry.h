#pragma once
// Transfer-function diagram: the numbers behind the picture and the mouse
// readout. Nothing here paints; DiagramPainter.h draws from the same values so
// that the picture and the readout can never disagree.
//
// Coordinates are pixels of the 301 x 173 diagram image. Outputs are percent
// of full scale (20 mA, 10 mA, 10 V or 5 V); the ramp runs from the range
// start at x = 70 to the range end at x = 264.

#include <QColor>
#include <QLocale>
#include <QString>
#include <optional>

namespace diagram {
inline constexpr int kWidth = 301;
inline constexpr int kHeight = 173;
inline constexpr int kLeft = 45;         // left end of the plot
inline constexpr int kRangeStart = 70;   // column of the range start
inline constexpr int kRangeEnd = 264;    // column of the range end
inline constexpr int kRight = 291;       // right end of the plot
inline constexpr int kSpan = kRangeEnd - kRangeStart;  // 194
inline constexpr int kTop = 6;           // 100 % line
inline constexpr int kZero = 126;        // 0 % line (doubled one pixel lower)
}  // namespace diagram

// Row of the output table: axis labels, readout unit and scale. The live-zero
// outputs (4 ... 20 mA and friends) use the four-label layout with the extra
// "0 ..." label at the bottom.
struct TOutputScale {
  const char* Top;
  const char* Middle;
  const char* Bottom;
  const char* Extra;   // nullptr: three-label layout
  const char* Unit;    // " mA" or " V"
  double Scale;        // physical unit per percent of full scale
  bool LiveZero() const { return Extra != nullptr; }
};

// The outputs of the KR713x0 family (codes 0 ... 3) and of the universal
// transmitters (codes 0 ... 7, 8 = adjustable voltage, 9 = adjustable current).
// Any other code gives the row of code 0.
const TOutputScale& OutputScaleOf(int output);

// Corner points of the characteristic: P1 = (45, LowOut), P2 = (XA, LowOut),
// P3 = (XB, HighOut), P4 = (291, HighOut). "Low" and "high" name the left and
// right side of the plot, not the output level.
struct TCharacteristic {
  double LowOut = 0.0;    // percent, left of the ramp
  double XA = 70.0;       // ramp start column (not rounded)
  double HighOut = 100.0; // percent, right of the ramp
  double XB = 264.0;      // ramp end column (not rounded)
};

// Fixed outputs. kennlinie: 0 rising, 1 falling. drive: the error setting
// drives the output beyond its nominal span (KR713x0: Fehler = 0), so the ramp
// continues to 102.5 % above and, with a live zero, to 19 % below.
TCharacteristic FixedCharacteristic(int kennlinie, bool drive, bool liveZero);
// Adjustable outputs (codes 8 and 9): begin/end are the output range in the
// output's unit (V or mA); full scale 10 V or 20 mA.
TCharacteristic AdjustableCharacteristic(int kennlinie, bool drive, int output,
                                         double begin, double end);

// What a window keeps for the readout after drawing ("DiagramGeometry").
struct TDiagramGeometry {
  double Start = 0.0;  // range start, display unit
  double End = 0.0;    // range end, display unit
  TCharacteristic Curve;
  QString UnitText;    // output unit, " mA" or " V"
  double Scale = 0.2;  // physical output per percent
  bool Valid = false;  // cleared at window creation and whenever a drawing starts
};

// Everything one drawing needs. Built by the model window from its controls.
struct TDiagramInput {
  int Output = 0;        // output code, selects the labels (OutputScaleOf)
  TCharacteristic Curve;
  double Start = 0.0;    // range start in the display unit
  double End = 100.0;    // range end in the display unit
  QString StartText;     // axis text under the range start, e.g. "0 °C"
  QString EndText;       // axis text under the range end, e.g. "100 °C"
  QColor Background;     // the window's own background colour
};

// KR713x0: the diagram input from the window's selections. startText/endText
// are the selected range texts in the display unit (e.g. "-50"); tempUnitText
// is "°C" or "°F". fehler 0 drives the output to its high error level.
TDiagramInput KrDiagramInput(int output, int kennlinie, int fehler, const QString& startText,
                             const QString& endText, const QString& tempUnitText,
                             const QColor& background);

// Geometry of a drawing of `in` (Valid when the range is not empty).
TDiagramGeometry ComputeDiagramGeometry(const TDiagramInput& in);

// Column of zero in the display unit, or nothing when start == end.
// Rounds half to even, as the range lists do.
std::optional<int> ZeroColumn(double start, double end);

// Texts that frame the readout: Prefix + " " + round(T) + InputUnit + Caption +
// " " + output + output unit. KR713x0: {"Temp:", " °C", " - Ausgang:"}.
struct TReadoutTexts {
  QString Prefix;
  QString InputUnit;
  QString Caption;
};

// True when (x, y) lies in the readout area of a valid diagram.
bool InReadoutArea(const TDiagramGeometry& g, int x, int y);
// Output in percent at column x (no area check).
double OutputAt(const TDiagramGeometry& g, double x);
// Input value (display unit) at column x.
double InputAt(const TDiagramGeometry& g, double x);
// The readout text at (x, y); empty outside the plot or for an invalid diagram.
QString DiagramReadout(const TDiagramGeometry& g, int x, int y, const TReadoutTexts& texts,
                       const QLocale& locale = QLocale());
