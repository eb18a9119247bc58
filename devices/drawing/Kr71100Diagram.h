#pragma once
// The KR71100's transfer-function diagram: the same picture and readout as
// the temperature transmitters (DiagramGeometry.h), with ten outputs, the
// adjustable output ranges, error items that drive down as well as up, and
// readout texts that follow the input kind (temperature, Ohm, mV, %).

#include <QColor>
#include <QLocale>
#include <QString>

#include "DiagramGeometry.h"
#include "Kr71100Tables.h"

// The corner points of the characteristic for a normalised output.
// kennlinie: 0 rising, 1 falling; fehler: item of the error list (0 and 2
// drive the output to a fault value); outBegin/outEnd: the adjustable range
// (V or mA), used by outputs 8 and 9 only.
TCharacteristic Kr71100Characteristic(int output, int kennlinie, int fehler, double outBegin,
                                      double outEnd);

// Unit text after a range value and after the readout's input value:
// " mV", " %", " Ohm" (0 ... 5 kOhm input) or " " + the temperature unit.
QString Kr71100InputUnitText(const TKr71100Sensor& s, const QString& tempUnitText);

// Readout texts by input kind: "Input:" / "Potentiometer:" / "Temp:" with the
// unit above and " - Ausgang:", all from the model's translated texts.
TReadoutTexts Kr71100ReadoutTexts(const TKr71100Sensor& s, const QString& tempUnitText);

// What the window's controls hold, in the shown unit.
struct TKr71100DiagramSelection {
  const TKr71100Sensor* Sensor = nullptr;
  double Start = 0.0;  // shown range start (°F for temperatures in °F mode)
  double End = 100.0;
  int Output = 0;  // normalised output code
  int Kennlinie = 0;
  int Fehler = 0;
  double OutBegin = 0.0;
  double OutEnd = 10.0;
  QString TempUnitText = QStringLiteral("°C");
};

// The drawing input: labels of the output, the characteristic, the range texts
// with one decimal in the locale's format (e.g. "-50,0 °C").
TDiagramInput Kr71100DiagramInput(const TKr71100DiagramSelection& sel, const QLocale& locale,
                                  const QColor& background);
