#include "Tools.h"

#include <QLabel>
#include <QWidget>

#include "DeviceSession.h"
#include "FormDiag.h"
#include "ProgramState.h"
#include "SimulationForm.h"
#include "ToolLink.h"
#include "ToolOpeners.h"
#include "WindowServices.h"

namespace {

void CentreOn(QWidget* window, QWidget* parent) {
  if (!parent) return;
  window->adjustSize();
  window->move(parent->frameGeometry().center() - window->rect().center());
}

}  // namespace

bool PrepareDiagnosis(TFormDiag& diag, int row) {
  const auto opener = ToolOpenerForRow(row);
  if (!opener) return false;
  diag.mwVergl->clear();
  diag.mwOut->clear();
  const bool hasPort = diag.Session().HasPort();
  diag.mwTemp->setText(hasPort ? "(" + diag.Services().PortStatusText().remove(' ') + ")"
                               : QString());
  diag.ExpectedCodeLo = opener->ExpectedCodeLo;
  diag.ExpectedCodeHi = opener->ExpectedCodeHi;
  diag.ExpectedExt = opener->ExpectedExt;
  diag.ModelName = QString::fromLatin1(opener->ModelName);
  return true;
}

bool PrepareSimulation(TSimulationForm& form, int row) {
  const auto opener = ToolOpenerForRow(row);
  if (!opener || !opener->HasSimulation) return false;
  form.ExpectedCodeLo = opener->ExpectedCodeLo;
  form.ExpectedCodeHi = opener->ExpectedCodeHi;
  form.ExpectedExt = opener->ExpectedExt;
  form.ModelName = QString::fromLatin1(opener->ModelName);
  return true;
}

void ShowDiagnosis(TFormDiag& diag, QWidget* parent) {
  if (!PrepareDiagnosis(diag, diag.Session().Program().SelectedDevice)) return;
  CentreOn(&diag, parent);
  diag.exec();
}

void ShowSimulation(TDeviceSession& session, IWindowServices& services, QWidget* parent) {
  TSimulationForm form(session, services, parent);
  if (!PrepareSimulation(form, session.Program().SelectedDevice)) return;
  form.exec();
}
