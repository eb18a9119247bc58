#pragma once
// Hint window of the open sensor list: shows the long description of the
// hovered entry next to the mouse. It remembers the entry it showed last, so
// the hint is replaced only when the mouse reaches another entry.

#include <QComboBox>
#include <QLabel>

class TComboItemHint : public QLabel {
  Q_OBJECT
 public:
  explicit TComboItemHint(QWidget* parent = nullptr);

  // Hovered entry (its text identifies it) and its hint at the mouse position
  // `globalPos`; an empty hint hides the window.
  void Hover(const QString& itemText, const QString& hint, const QPoint& globalPos);
  void HideHint();

  QString LastItem;          // the entry shown last
  bool PendingShow = false;  // a new entry was reached and has a hint to show
};

// A drop-down list that reports opening and closing of its list.
class TDropDownComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void showPopup() override;
  void hidePopup() override;

 signals:
  void DropDown();
  void CloseUp();
};
