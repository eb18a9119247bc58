#include "PDFExportForm.h"

#include "Forms.h"

TPDFExportForm::TPDFExportForm(QWidget* parent) : QWidget(parent) {
  setObjectName("PDFExportForm");
  Forms().PDFExportForm = this;
}
