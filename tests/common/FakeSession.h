#pragma once
// A device session of its own and services that record what a window asks of
// the program, for tests that build one model or tool window without the rest
// of the program. The session has no port: transfers end at the popup, which
// the fake does not have unless a test hands one in.

#include <QString>
#include <functional>
#include <vector>

#include "DeviceRecord.h"
#include "DeviceSession.h"
#include "DialogForm.h"
#include "FileDialogs.h"
#include "ProgramState.h"
#include "ReportPage.h"
#include "WindowServices.h"

class TFakeServices : public IWindowServices {
 public:
  int Ask(const TDialogRequest& request) override {
    questions.push_back(request.Text);
    return answer;
  }
  TPopupForm* Popup() override { return popup; }
  bool CheckDevicePresent() override {
    ++presenceChecks;
    return devicePresent;
  }
  TFileDialog& DatasetOpenDialog() override { return openDialog; }
  TFileDialog& DatasetSaveDialog() override { return saveDialog; }
  void UpdateRecentFiles() override { ++recentFileUpdates; }
  void ChooseLanguage(int tag) override { languages.push_back(tag); }
  void ShowHelpTopics() override { calls.push_back("help"); }
  void ShowCommunicationSettings(QWidget*) override { calls.push_back("communication"); }
  void OpenWebsite() override { calls.push_back("website"); }
  void ShowAbout() override { calls.push_back("about"); }
  QString PortStatusText() override { return QStringLiteral(" -"); }
  void ShowDiagnosis(QWidget*) override { calls.push_back("diagnosis"); }
  void ShowSimulation(QWidget*) override { calls.push_back("simulation"); }
  void ExportPdf(QWidget*, const TReportPage& page) override { reports.push_back(page); }
  void Print(QWidget*, const TReportPage& page) override { reports.push_back(page); }

  int answer = TDialogForm::kNo;
  TPopupForm* popup = nullptr;
  bool devicePresent = false;
  TFileDialog openDialog;
  TFileDialog saveDialog;
  std::vector<QString> questions;
  std::vector<int> languages;
  std::vector<const char*> calls;
  std::vector<TReportPage> reports;
  int presenceChecks = 0;
  int recentFileUpdates = 0;
};

// A program state, a record and a session over them that belong to one test.
struct TFakeSession {
  TFakeSession() { state.Language = QStringLiteral("de_DE"); }
  TProgramState state;
  TDeviceRecord record;
  TDeviceSession session{state, record};
  TFakeServices services;
};
