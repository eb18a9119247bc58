#include "CoreForm.h"

#include "Forms.h"

TCoreForm::TCoreForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("CoreForm");
  Forms().CoreForm = this;
}
