#pragma once
// The controls of the model windows' fixed layouts, created on `parent` at
// their design position with their design name as objectName (which the help
// keywords and the tests find them by).

#include <QString>

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;
class TRadioGroup;

// A caption, as wide as its text.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int x, int y);
// A label that shows a picture (terminal block, wiring, diagram, switches).
QLabel* NewPicture(QWidget* parent, const char* name, int x, int y, int width, int height);
// Places a list created by the caller (a plain or a drop-down-reporting one),
// 23 pixels high; it takes the focus on a click like every list of the form.
QComboBox* PlaceList(QComboBox* list, const char* name, int x, int y, int width,
                     int visibleItems = 16);
TRadioGroup* NewRadioGroup(QWidget* parent, const char* name, const QString& caption, int x,
                           int y, int width, int height);
// A number edit of a range: a typed value is taken when the edit is left or
// Enter is pressed, so "-5" on the way to "-50" never trips the span check.
QDoubleSpinBox* NewRangeEdit(QWidget* parent, const char* name, int x, int y, int width,
                             int decimals, double step);
// A free text edit for a number with one decimal ("0,0").
QLineEdit* NewNumberEdit(QWidget* parent, const char* name, int x, int y, int width);
// A warning under its control ("min. Spanne = 50 °C !"): bold red, hidden
// until a check shows it.
QLabel* NewWarningLabel(QWidget* parent, const char* name, const QString& text, int x, int y);
// The sunken vertical line between the settings and the views.
QFrame* NewDivider(QWidget* parent, const char* name, int x, int y, int height);
