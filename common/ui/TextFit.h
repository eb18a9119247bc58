#pragma once
// The windows keep fixed layouts, so a caption has a fixed room. A translation
// (or a wider system font) that would not fit is drawn a little smaller, or on
// two lines, instead of being cut off under the control next to it; the text
// itself is never shortened.
class QAbstractButton;
class QLabel;

// Sizes `label` to its text within `room` pixels: up to a point smaller, else
// on two lines centred on its row, else (one long word) smaller still, down
// to a readable minimum. Safe to call again after every language switch:
// each call starts from the widget's normal font and row.
void FitLabel(QLabel* label, int room);

// The same for a button of fixed width: icon, margins and text must fit.
void FitButtonText(QAbstractButton* button);
