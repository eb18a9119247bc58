#include "Program.h"

#include <QLabel>

#include "AboutForm.h"
#include "CoreForm.h"
#include "DeviceRecord.h"
#include "DialogForm.h"
#include "FormDiag.h"
#include "ModbusForm.h"
#include "ModelWindows.h"
#include "PDFExportForm.h"
#include "PopupForm.h"
#include "ProgramState.h"
#include "Report.h"
#include "Tools.h"

TProgram::TProgram() : Session(State(), DeviceRecord()) {
  Core = new TCoreForm;
  Modbus = new TModbusForm(Session, Core);
  ProgressPopup = new TPopupForm(Core);
  // The popup translates itself when shown; it follows the language the
  // selection window chose, also while it belongs to a model window.
  ProgressPopup->SetLanguage(State().Language);
  QObject::connect(Core, &TCoreForm::LanguageChosen, ProgressPopup, &TPopupForm::SetLanguage);
  Dialog = new TDialogForm(Core);
  Diagnosis = new TFormDiag(Session, *this, Core);
  About = new TAboutForm(State(), Core);
  ReportPage = new TPDFExportForm(Core);
  Core->SetModelWindowFactory([this](int row, QWidget* parent) {
    return CreateModelWindow(row, Session, *this, parent);
  });
}

TProgram::~TProgram() { delete Core; }

int TProgram::Ask(const TDialogRequest& request) { return Dialog->Ask(request); }
bool TProgram::CheckDevicePresent() { return Core->CheckDevicePresent(); }
TFileDialog& TProgram::DatasetOpenDialog() { return Core->OpenDialog1; }
TFileDialog& TProgram::DatasetSaveDialog() { return Core->SaveDialog1; }
void TProgram::UpdateRecentFiles() { Core->UpdateRecentFiles(); }
void TProgram::ChooseLanguage(int tag) {
  Core->chooseLanguage(tag);
  // Chosen in a model window: the selection window is hidden and shows the
  // selected model's description in the new language when it comes back.
  // (Chosen in the selection window itself, the text follows the next
  // selection, as the user sees it being chosen.)
  Core->describeSelectedModel();
}
void TProgram::ShowHelpTopics() { Core->showHelpTopics(); }
void TProgram::ShowCommunicationSettings(QWidget* parent) {
  Core->showCommunicationSettings(parent);
}
void TProgram::OpenWebsite() { Core->openWebsite(); }
void TProgram::ShowAbout() { Core->showAbout(); }

QString TProgram::PortStatusText() {
  if (Core->StatusPanel1) return Core->StatusPanel1->text();
  return " " + Session.PortName;
}

void TProgram::ShowDiagnosis(QWidget* parent) { ::ShowDiagnosis(*Diagnosis, parent); }
void TProgram::ShowSimulation(QWidget* parent) { ::ShowSimulation(Session, *this, parent); }
void TProgram::ExportPdf(QWidget* parent, const TReportPage& page) {
  ExportReportPdf(parent, page, &Core->SavePDFDialog);
}
void TProgram::Print(QWidget* parent, const TReportPage& page) { PrintReport(parent, page); }
