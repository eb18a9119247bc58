#include "Kr71100Views.h"

#include "Kr71100Diagram.h"

TKr71100Views ComputeKr71100Views(const TKr71100Controls& c, const QLocale& locale,
                                  const QColor& background) {
  TKr71100Views v;
  const QString tempUnitText = c.TempUnit == 1 ? QStringLiteral("°F") : QStringLiteral("°C");

  // Span checks. Without a sensor there is nothing to check against.
  if (c.Sensor != nullptr) {
    const float required = Kr71100RangeLimitsFor(*c.Sensor, c.TempUnit).MinSpan;
    v.SpanError = !Kr71100SpanOk(c.ShownStart, c.ShownEnd, required);
    v.SpanErrorText = Kr71100SpanErrorText(*c.Sensor, c.TempUnit);
    v.Input = Kr71100InputViewFor(*c.Sensor, c.ConnectionIndex, c.CharInput);
  }
  v.OutputRangeVisible = Kr71100IsAdjustable(c.Output);
  if (v.OutputRangeVisible) {
    v.OutputSpanError = !Kr71100OutputSpanOk(c.OutBegin, c.OutEnd);
    v.OutputSpanErrorText = Kr71100OutputSpanErrorText(c.Output);
  }

  TKr71100DiagramSelection d;
  d.Sensor = c.Sensor;
  d.Start = c.ShownStart;
  d.End = c.ShownEnd;
  d.Output = c.Output;
  d.Kennlinie = c.Kennlinie;
  d.Fehler = c.Fehler;
  d.OutBegin = c.OutBegin;
  d.OutEnd = c.OutEnd;
  d.TempUnitText = tempUnitText;
  v.Diagram = Kr71100DiagramInput(d, locale, background);

  // The switches work in the stored unit (°C), whatever the display shows.
  TKr71100DipSelection s;
  s.Sensor = c.Sensor;
  s.ConnectionIndex = c.ConnectionIndex;
  if (c.Sensor != nullptr) {
    s.Start = Kr71100Stored(*c.Sensor, c.ShownStart, c.TempUnit);
    s.End = Kr71100Stored(*c.Sensor, c.ShownEnd, c.TempUnit);
  }
  s.Output = c.Output;
  s.Kennlinie = c.Kennlinie;
  s.Fehler = c.Fehler;
  v.DipWord = ComputeKr71100DipWord(s);
  v.PcModeOnly = v.DipWord == kKr71100NotOnSwitches;

  v.SavingAllowed = Kr71100SavingAllowed(v.SpanError, v.OutputSpanError, c.Output);
  return v;
}
