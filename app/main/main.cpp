// VESTRIN: configuration, diagnosis and documentation of the transmitter family.
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "AboutForm.h"
#include "CoreForm.h"
#include "DialogForm.h"
#include "FormDiag.h"
#include "ModbusForm.h"
#include "ModelWindows.h"
#include "PDFExportForm.h"
#include "PopupForm.h"

namespace {
// Start-up benchmark (bench/startup): with VESTRIN_BENCH_EXIT_ON_SHOW=1 the
// program ends as soon as the selection window has been painted once.
class ExitAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }

 private:
  bool done_ = false;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("OEM");
  QApplication::setApplicationName("VESTRIN");
  QApplication::setApplicationVersion("3.0.4");
  // The selection window is hidden while a model window runs; closing the
  // model window must not end the program, only closing the selection window.
  QApplication::setQuitOnLastWindowClosed(false);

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

  core->SetModelWindowFactory(CreateModelWindow);
  QObject::connect(core, &TCoreForm::Closed, &app, &QCoreApplication::quit);
  if (qEnvironmentVariableIntValue("VESTRIN_BENCH_EXIT_ON_SHOW") == 1)
    core->installEventFilter(new ExitAfterFirstPaint(core));

  core->show();
  const int rc = app.exec();
  delete core;
  return rc;
}
