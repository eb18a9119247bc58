#include "AboutForm.h"

#include "Forms.h"

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutForm");
  Forms().AboutForm = this;
}
