#pragma once
// The program's wiring: the device session and the windows that live for the
// whole run, created in this order (the later ones read what the earlier ones
// set up: settings, language, port): selection, communication settings,
// progress popup, question dialog, diagnosis, About, report page. It gives the
// model and tool windows their services. main() builds one; tests build one
// to run the program's windows together.

#include "DeviceSession.h"
#include "WindowServices.h"

class TAboutForm;
class TCoreForm;
class TDialogForm;
class TFormDiag;
class TModbusForm;
class TPDFExportForm;
class TPopupForm;

class TProgram : public IWindowServices {
 public:
  // On the program-wide state and record.
  TProgram();
  ~TProgram() override;
  TProgram(const TProgram&) = delete;
  TProgram& operator=(const TProgram&) = delete;

  TDeviceSession Session;
  // Owned by the selection window (their parent), deleted with it.
  TCoreForm* Core = nullptr;
  TModbusForm* Modbus = nullptr;
  TPopupForm* ProgressPopup = nullptr;
  TDialogForm* Dialog = nullptr;
  TFormDiag* Diagnosis = nullptr;
  TAboutForm* About = nullptr;
  TPDFExportForm* ReportPage = nullptr;

  // IWindowServices
  int Ask(const TDialogRequest& request) override;
  TPopupForm* Popup() override { return ProgressPopup; }
  bool CheckDevicePresent() override;
  TFileDialog& DatasetOpenDialog() override;
  TFileDialog& DatasetSaveDialog() override;
  void UpdateRecentFiles() override;
  void ChooseLanguage(int tag) override;
  void ShowHelpTopics() override;
  void ShowCommunicationSettings(QWidget* parent) override;
  void OpenWebsite() override;
  void ShowAbout() override;
  QString PortStatusText() override;
  void ShowDiagnosis(QWidget* parent) override;
  void ShowSimulation(QWidget* parent) override;
  void ExportPdf(QWidget* parent, const TReportPage& page) override;
  void Print(QWidget* parent, const TReportPage& page) override;
};
