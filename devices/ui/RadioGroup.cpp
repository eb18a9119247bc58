#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->setSpacing(0);
  connect(group_, &QButtonGroup::idClicked, this, &TRadioGroup::OnButton);
}

void TRadioGroup::SetItems(const QStringList& items) {
  // Rewrites in place when the count stays, so the list never flickers and
  // the selection is kept without any signal.
  while (Count() > items.size()) {
    QRadioButton* b = buttons_.back();
    buttons_.pop_back();
    group_->removeButton(b);
    delete b;
  }
  while (Count() < items.size()) {
    auto* b = new QRadioButton(this);
    b->setObjectName(objectName() + QString::number(Count()));
    group_->addButton(b, Count());
    layout()->addWidget(b);
    buttons_.push_back(b);
  }
  for (int i = 0; i < Count(); ++i) buttons_[i]->setText(items[i]);
  if (index_ >= Count()) index_ = -1;
  group_->setExclusive(false);
  for (int i = 0; i < Count(); ++i) buttons_[i]->setChecked(i == index_);
  group_->setExclusive(true);
}

QStringList TRadioGroup::Items() const {
  QStringList l;
  for (auto* b : buttons_) l << b->text();
  return l;
}

QRadioButton* TRadioGroup::Button(int index) const {
  return index >= 0 && index < Count() ? buttons_[index] : nullptr;
}

void TRadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= Count()) index = -1;
  if (index == index_) return;
  index_ = index;
  group_->setExclusive(false);
  for (int i = 0; i < Count(); ++i) buttons_[i]->setChecked(i == index_);
  group_->setExclusive(true);
  emit Click();
}

QString TRadioGroup::ItemText() const { return index_ >= 0 ? buttons_[index_]->text() : QString(); }

void TRadioGroup::OnButton(int id) {
  if (id == index_) return;
  index_ = id;
  emit Click();
}
