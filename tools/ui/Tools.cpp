#include "Tools.h"

#include <QLabel>
#include <QWidget>

#include "FormDiag.h"
#include "Forms.h"
#include "ModbusForm.h"
#include "ProgramState.h"
#include "SimulationForm.h"
#include "ToolLink.h"
#include "ToolOpeners.h"
#include "ToolsOpen.h"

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
  const bool hasPort = Forms().ModbusForm && Forms().ModbusForm->PortName != QLatin1String("-");
  diag.mwTemp->setText(hasPort ? "(" + PortStatusText().remove(' ') + ")" : QString());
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

void ShowDiagnosis(QWidget* parent) {
  TFormDiag* diag = Forms().FormDiag;
  if (!diag || !PrepareDiagnosis(*diag, State().SelectedDevice)) return;
  CentreOn(diag, parent);
  diag->exec();
}

void ShowSimulation(QWidget* parent) {
  TSimulationForm form(parent);
  if (!PrepareSimulation(form, State().SelectedDevice)) return;
  form.exec();
}
