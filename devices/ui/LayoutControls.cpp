#include "LayoutControls.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "RadioGroup.h"

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->move(x, y);
  l->adjustSize();
  return l;
}

QLabel* NewPicture(QWidget* parent, const char* name, int x, int y, int width, int height) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(x, y, width, height);
  return l;
}

QComboBox* PlaceList(QComboBox* list, const char* name, int x, int y, int width,
                     int visibleItems) {
  list->setObjectName(name);
  list->setGeometry(x, y, width, 23);
  list->setMaxVisibleItems(visibleItems);
  list->setFocusPolicy(Qt::StrongFocus);
  return list;
}

TRadioGroup* NewRadioGroup(QWidget* parent, const char* name, const QString& caption, int x,
                           int y, int width, int height) {
  auto* g = new TRadioGroup(parent);
  g->setObjectName(name);
  g->setTitle(caption);
  g->setGeometry(x, y, width, height);
  return g;
}

QDoubleSpinBox* NewRangeEdit(QWidget* parent, const char* name, int x, int y, int width,
                             int decimals, double step) {
  auto* s = new QDoubleSpinBox(parent);
  s->setObjectName(name);
  s->setGeometry(x, y, width, 23);
  s->setDecimals(decimals);
  s->setSingleStep(step);
  s->setKeyboardTracking(false);
  return s;
}

QLineEdit* NewNumberEdit(QWidget* parent, const char* name, int x, int y, int width) {
  auto* e = new QLineEdit(QStringLiteral("0,0"), parent);
  e->setObjectName(name);
  e->setGeometry(x, y, width, 23);
  return e;
}

QLabel* NewWarningLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  QLabel* l = NewLabel(parent, name, text, x, y);
  QFont bold = l->font();
  bold.setBold(true);
  l->setFont(bold);
  l->setStyleSheet("color: red");
  l->hide();
  return l;
}

QFrame* NewDivider(QWidget* parent, const char* name, int x, int y, int height) {
  auto* line = new QFrame(parent);
  line->setObjectName(name);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(x, y, 2, height);
  return line;
}
