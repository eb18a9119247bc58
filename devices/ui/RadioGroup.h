#pragma once
// A framed group of radio buttons addressed by item index, like the radio
// groups of the model windows: the caption is framed by one blank on each
// side, ItemIndex -1 means no selection, and a change of the selected item
// (by the user or by SetItemIndex) emits Click once.

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  // Replaces the item texts; the selected index stays when it still exists.
  void SetItems(const QStringList& items);
  QStringList Items() const;
  int Count() const { return static_cast<int>(buttons_.size()); }
  QRadioButton* Button(int index) const;

  int ItemIndex() const { return index_; }
  // Selects an item (-1: none). Emits Click when the item changes.
  void SetItemIndex(int index);
  QString ItemText() const;

 signals:
  void Click();

 private:
  void OnButton(int id);
  QButtonGroup* group_;
  std::vector<QRadioButton*> buttons_;
  int index_ = -1;
};
