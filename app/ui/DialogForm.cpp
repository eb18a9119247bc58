#include "DialogForm.h"

#include "Forms.h"

TDialogForm::TDialogForm(QWidget* parent) : QDialog(parent) {
  setObjectName("DialogForm");
  Forms().DialogForm = this;
}
