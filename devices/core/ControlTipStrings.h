#pragma once
// The tooltips of the model windows' fields and buttons: one sentence each
// that says what the control sets or does. A control of the same kind says
// the same in every model (the range start, the output, the frame's
// buttons), so the texts are one unit ("tooltips") for all models, keyed by
// what the control is rather than by the window that shows it.
#include <QString>

#include "ResourceUnit.h"

enum class ControlTip {
  Sensor,            // the sensor type
  Connection,        // how the sensor is wired (2-, 3-, 4-wire)
  Compensation,      // the thermocouple's cold-junction compensation
  RangeStart,        // start of the measuring range
  RangeEnd,          // end of the measuring range
  LineResistance,    // 2-wire lead resistance
  ColdJunction,      // manual cold-junction temperature
  Output,            // the output signal
  OutputRangeStart,  // start of the output range
  OutputRangeEnd,    // end of the output range
  Characteristic,    // rising or falling
  ErrorBehaviour,    // output value on a sensor fault
  Tag,               // measuring-point tag
  OpenFile,          // frame button "Datei öffnen"
  SaveDataset,       // frame button "Datensatz speichern"
  LoadFromDevice,    // frame button "Aus dem Gerät laden"
  SaveInDevice,      // frame button "Im Gerät speichern"
};

ResourceUnit& ControlTipStrings();
// The current (translated) tooltip.
QString ControlTipText(ControlTip tip);
// The catalog key of a tooltip ("rstipsensor").
const char* ControlTipKey(ControlTip tip);
// The tooltip of the list whose label has the catalog key `labelKey`: the
// compensation's for "rskompensation", the connection's otherwise.
ControlTip ConnectionTipFor(const QString& labelKey);
