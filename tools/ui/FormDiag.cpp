#include "FormDiag.h"

#include "Forms.h"

TFormDiag::TFormDiag(QWidget* parent) : QDialog(parent) {
  setObjectName("FormDiag");
  Forms().FormDiag = this;
}
