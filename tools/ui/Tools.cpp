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

namespace {

void CentreOn(QWidget* window, QWidget* parent) {
  if (!parent) return;
  window->adjustSize();
  const QRect p = parent->frameGeometry();
  window->move(p.center() - window->rect().center());
}

}  // namespace

void ShowDiagnosis(QWidget* parent) {
  TFormDiag* diag = Forms().FormDiag;
  const auto opener = ToolOpenerForRow(State().SelectedDevice);
  if (!diag || !opener) return;
  diag->mwVergl->clear();
  diag->mwOut->clear();
  const bool hasPort = Forms().ModbusForm && Forms().ModbusForm->PortName != QLatin1String("-");
  diag->mwTemp->setText(hasPort ? "(" + PortStatusText().remove(' ') + ")" : QString());
  diag->ExpectedCodeLo = opener->ExpectedCodeLo;
  diag->ExpectedCodeHi = opener->ExpectedCodeHi;
  diag->ExpectedExt = opener->ExpectedExt;
  diag->ModelName = QString::fromLatin1(opener->ModelName);
  CentreOn(diag, parent);
  diag->exec();
}

void ShowSimulation(QWidget* parent) {
  const auto opener = ToolOpenerForRow(State().SelectedDevice);
  if (!opener || !opener->HasSimulation) return;
  TSimulationForm form(parent);
  form.ExpectedCodeLo = opener->ExpectedCodeLo;
  form.ExpectedCodeHi = opener->ExpectedCodeHi;
  form.ExpectedExt = opener->ExpectedExt;
  form.ModelName = QString::fromLatin1(opener->ModelName);
  form.exec();
}
