#include "ComboItemHint.h"

#include <QFontMetrics>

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
  const QSize text = fontMetrics().size(Qt::TextSingleLine, hint);
  resize(text.width() + 8, text.height() + 8);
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
