#pragma once
// Everything the KR71100 window's views show after a change, computed in the
// order the window refreshes them: the span checks, the wiring picture with
// its extra rows, the diagram and the DIP-switch word, then the enabling rule
// of the save commands. The window only hands the results to its controls.

#include <QColor>
#include <QLocale>
#include <QString>

#include "DiagramGeometry.h"
#include "Kr71100Tables.h"

// What the controls hold.
struct TKr71100Controls {
  const TKr71100Sensor* Sensor = nullptr;  // row of the selected item; nullptr = none
  int ConnectionIndex = 0;
  float ShownStart = 0.0f;  // range edits, shown unit
  float ShownEnd = 100.0f;
  int TempUnit = 0;  // 0 °C, 1 °F
  int Output = 0;    // normalised output code
  int Kennlinie = 0;
  int Fehler = 0;         // item of the error list
  float OutBegin = 0.0f;  // adjustable output edits
  float OutEnd = 10.0f;
  uint8_t CharInput = 0;  // input of the editable characteristic: 0 Ohm, 1 mV
};

struct TKr71100Views {
  bool SpanError = false;  // range span below the sensor's minimum
  QString SpanErrorText;
  bool OutputRangeVisible = false;  // the adjustable output edits and their labels
  bool OutputSpanError = false;     // adjustable span below 1 V / 1 mA
  QString OutputSpanErrorText;
  TKr71100InputView Input{"IDB_4POL", false, false};
  TDiagramInput Diagram;
  uint32_t DipWord = kKr71100NotOnSwitches;
  bool PcModeOnly = true;  // the note "only possible in PC mode" under the diagram
  bool SavingAllowed = false;
};

TKr71100Views ComputeKr71100Views(const TKr71100Controls& c, const QLocale& locale,
                                  const QColor& background);
