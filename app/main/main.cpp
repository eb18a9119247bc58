// VESTRIN: configuration, diagnosis and documentation of the transmitter family.
#include <QApplication>

#include "AboutForm.h"
#include "CoreForm.h"
#include "DialogForm.h"
#include "FormDiag.h"
#include "ModbusForm.h"
#include "ModelWindows.h"
#include "PDFExportForm.h"
#include "PopupForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("OEM");
  QApplication::setApplicationName("VESTRIN");
  QApplication::setApplicationVersion("3.0.4");

  // The windows that live for the whole run, in this order: the later ones
  // read what the earlier ones set up (settings, language, port).
  auto* core = new TCoreForm;
  auto* modbus = new TModbusForm(core);
  auto* popup = new TPopupForm(core);
  auto* dialog = new TDialogForm(core);
  auto* diag = new TFormDiag(core);
  auto* about = new TAboutForm(core);
  auto* pdf = new TPDFExportForm(core);
  (void)modbus, (void)popup, (void)dialog, (void)diag, (void)about, (void)pdf;

  core->show();
  const int rc = app.exec();
  delete core;
  return rc;
}
