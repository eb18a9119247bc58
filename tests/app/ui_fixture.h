#pragma once
// Shared set-up of the shell's window tests: the lasting windows in start-up
// order, a fresh settings store, and hooks in place of every modal box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "AboutForm.h"
#include "CoreForm.h"
#include "DialogForm.h"
#include "FileDialogs.h"
#include "Help.h"
#include "DeviceRecord.h"
#include "DeviceSession.h"
#include "Messages.h"
#include "ModbusForm.h"
#include "PopupForm.h"
#include "ProgramState.h"
#include "SettingsStore.h"
#include "TaggedTimer.h"

// Runs `action` on the next modal window that opens (polling, so it also
// works for windows opened from inside another modal run).
inline void OnNextModal(std::function<void(QWidget*)> action, int triesLeft = 500) {
  QTimer::singleShot(10, [action, triesLeft] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      action(w);
    } else if (triesLeft > 0) {
      OnNextModal(action, triesLeft - 1);
    }
  });
}

class ShellWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts like a first start of the program, with a settings
    // folder of its own (CTest runs the cases of this program in parallel)
    // and none of the program state an earlier case of the same run left.
    State().Reset();
    ASSERT_TRUE(configDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configDir.path());
    SetMessageHook([this](const QString& text, QMessageBox::Icon) { messages << text; });
    SetFileDialogHook([this](FileDialogKind, const TFileDialog&) { return nextFile; });
    TDialogForm::SetAnswerHook([](TDialogForm&) { return TDialogForm::kCancel; });
    SetHelpHook([this](const QUrl& url) { helpPages << url; });
  }
  void TearDown() override {
    delete core;  // owns the other windows
    SetMessageHook(nullptr);
    SetFileDialogHook(nullptr);
    TDialogForm::SetAnswerHook(nullptr);
    SetHelpHook(nullptr);
    State().Reset();
  }
  // Creates the windows the way the program does, without the start-up tick.
  void CreateWindows(const QByteArray& settings = {}) {
    if (!settings.isEmpty()) {
      auto s = OpenSettings();
      QFile f(s->fileName());
      s.reset();
      QDir().mkpath(QFileInfo(f).absolutePath());
      f.open(QIODevice::WriteOnly);
      f.write(settings);
      f.close();
    }
    core = new TCoreForm;
    core->Timer1->stop();
    core->Timer1->Tag = TSelectionTick::None;
    modbus = new TModbusForm(session, core);
    modbus->CheckBox1->setChecked(false);
    popup = new TPopupForm(core);
    dialog = new TDialogForm(core);
    about = new TAboutForm(State(), core);
  }

  QTemporaryDir configDir;
  TDeviceSession session{State(), DeviceRecord()};
  TCoreForm* core = nullptr;
  TModbusForm* modbus = nullptr;
  TPopupForm* popup = nullptr;
  TDialogForm* dialog = nullptr;
  TAboutForm* about = nullptr;
  QStringList messages;
  QList<QUrl> helpPages;
  QString nextFile;
};
