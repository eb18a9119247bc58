#include "PopupForm.h"

#include "Forms.h"

TPopupForm::TPopupForm(QWidget* parent) : QDialog(parent) {
  setObjectName("PopupForm");
  Forms().PopupForm = this;
}
