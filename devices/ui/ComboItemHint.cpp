#include "ComboItemHint.h"


TComboItemHint::TComboItemHint(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName("ComboItemHint");
  setMargin(4);
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  setPalette(QPalette(QColor(0xFF, 0xFF, 0xE1)));
  hide();
}

void TComboItemHint::Hover(const QString& itemText, const QString& hint, const QPoint& globalPos) {
  if (itemText != LastItem) {
    hide();
    LastItem = itemText;
    PendingShow = !hint.isEmpty();
  }
  if (!PendingShow) return;
  PendingShow = false;
  setText(hint);
  // The label's own size hint counts the margin and the frame around the
  // text, so no pixel of the text is cut off.
  resize(sizeHint());
  move(globalPos + QPoint(16, 16));
  show();
}

void TComboItemHint::HideHint() {
  hide();
  LastItem.clear();
  PendingShow = false;
}

void TDropDownComboBox::showPopup() {
  QComboBox::showPopup();
  emit DropDown();
}

void TDropDownComboBox::hidePopup() {
  QComboBox::hidePopup();
  emit CloseUp();
}
