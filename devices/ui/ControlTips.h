#pragma once
// Tooltips of the model windows' controls from the shared table
// (ControlTipStrings.h). A window sets them where it sets its texts, so they
// follow a language switch like every other text.
#include <QString>

#include "ControlTipStrings.h"

class QWidget;
class TDeviceForm;

// `widget`'s tooltip: the current text of `tip`. A radio group's buttons
// show their group's tooltip.
void SetControlTip(QWidget* widget, ControlTip tip);
// The frame's controls every model window has (tag, file and device
// buttons), in the window's language; translates the tooltips' unit first.
void ApplyFrameTips(TDeviceForm& form, const QString& language);
