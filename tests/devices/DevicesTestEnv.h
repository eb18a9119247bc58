#pragma once
// The program's lasting windows as app/main/main.cpp creates them, for tests
// of the model windows together with the rest of the program. Message boxes, the question dialog and the file
// dialogs are answered by hooks; every test starts from clean settings.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QThread>
#include <deque>
#include <memory>
#include <vector>

#include "CoreForm.h"
#include "DialogForm.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "ModbusForm.h"
#include "PopupForm.h"
#include "Program.h"
#include "ProgramState.h"
#include "TaggedTimer.h"
#include "TestEnv.h"

class TDevicesTestEnv {
 public:
  // Creates the windows with `port` as the configured port ("" = none).
  explicit TDevicesTestEnv(const QString& port = QString()) {
    {
      QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
      s.clear();
      s.sync();
    }
    State().Reset();
    const QByteArray oldPort = qgetenv("VESTRIN_PORT");
    qputenv("VESTRIN_PORT", port.toLocal8Bit());
    program = std::make_unique<TProgram>();
    qputenv("VESTRIN_PORT", oldPort);
    core = program->Core;
    core->Timer1->stop();  // no About window, no automatic detection
    core->Timer1->Tag = TSelectionTick::None;
    modbus = program->Modbus;
    popup = program->ProgressPopup;
    dialog = program->Dialog;
    State().Language = QStringLiteral("de_DE");
    popup->SetLanguage(State().Language);  // as a language switch hands it on
    State().ShowStartInfo = false;
    SetMessageHook([this](const QString& text, QMessageBox::Icon) { messages.push_back(text); });
    TDialogForm::SetAnswerHook([this](TDialogForm& d) {
      questions.push_back(d.Label1->text());
      if (answers.empty()) return static_cast<int>(TDialogForm::kNo);
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
    SetFileDialogHook([this](FileDialogKind kind, const TFileDialog& d) {
      dialogs.push_back({kind, d.FileName, d.InitialDir});
      return fileAnswer;
    });
  }
  ~TDevicesTestEnv() {
    SetMessageHook(nullptr);
    TDialogForm::SetAnswerHook(nullptr);
    SetFileDialogHook(nullptr);
    program.reset();
    State().Reset();
  }
  TDevicesTestEnv(const TDevicesTestEnv&) = delete;
  TDevicesTestEnv& operator=(const TDevicesTestEnv&) = delete;

  struct TDialogCall {
    FileDialogKind Kind;
    QString Proposed;  // FileName when the dialog came up
    QString Folder;
  };

  // A model window of this program.
  template <typename Window>
  std::unique_ptr<Window> Create() {
    return std::make_unique<Window>(program->Session, *program, core);
  }

  std::unique_ptr<TProgram> program;
  TCoreForm* core = nullptr;
  TModbusForm* modbus = nullptr;
  TPopupForm* popup = nullptr;
  TDialogForm* dialog = nullptr;
  std::vector<QString> messages;
  std::deque<int> answers;         // answers of the question dialog, in order (then "Nein")
  std::vector<QString> questions;  // texts asked
  QString fileAnswer;              // what the file dialogs choose ("" = cancel)
  std::vector<TDialogCall> dialogs;
};
