#pragma once
// What the model and tool windows ask of the program around them: the
// question dialog, the progress popup, the presence check, the dataset file
// dialogs and recent files, the language switch, help and About, the service
// tools and the report. The program (app/main/Program.h) provides them; a test hands
// in its own. No model or tool window looks another window up.

#include <QString>

class QWidget;
class TPopupForm;
struct TDialogRequest;
struct TFileDialog;
struct TReportPage;

class IWindowServices {
 public:
  virtual ~IWindowServices() = default;

  // The question dialog; TDialogForm::kYes, kNo or kCancel.
  virtual int Ask(const TDialogRequest& request) = 0;
  // The progress popup of device transfers; nullptr when there is none.
  virtual TPopupForm* Popup() = 0;
  // Is a transmitter answering, and which one (the session's DeviceIdent)?
  virtual bool CheckDevicePresent() = 0;

  // The dataset file dialogs, which keep their folder and name between uses;
  // the save dialog's name is also the file a model window is opened with.
  virtual TFileDialog& DatasetOpenDialog() = 0;
  virtual TFileDialog& DatasetSaveDialog() = 0;
  // The current file became the most recent one.
  virtual void UpdateRecentFiles() = 0;

  // The language of menu entry `tag` (0 German, 1 English, 2 French) for the
  // whole program.
  virtual void ChooseLanguage(int tag) = 0;
  virtual void ShowHelpTopics() = 0;
  // The communication settings (the port), modal over `parent`.
  virtual void ShowCommunicationSettings(QWidget* parent) = 0;
  virtual void OpenWebsite() = 0;
  virtual void ShowAbout() = 0;
  // The port as the status bar shows it (" ttyUSB0", " kein COM").
  virtual QString PortStatusText() = 0;

  // The service tools for the selected model, modal over `parent`; they take
  // the master's answer handler while open.
  virtual void ShowDiagnosis(QWidget* parent) = 0;
  virtual void ShowSimulation(QWidget* parent) = 0;
  // The configuration report as PDF file or on paper.
  virtual void ExportPdf(QWidget* parent, const TReportPage& page) = 0;
  virtual void Print(QWidget* parent, const TReportPage& page) = 0;
};
