// The program's wiring: the lasting windows reach each other without a
// registry, and the language the user chooses reaches the windows that
// translate themselves when shown.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "CoreForm.h"
#include "DialogForm.h"
#include "Messages.h"
#include "PopupForm.h"
#include "Program.h"
#include "ProgramState.h"
#include "TaggedTimer.h"

namespace {

class ProgramWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(configDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configDir.path());
    {
      QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
      s.setValue("Version", kProgramVersion);
      s.setValue("StartInfo", 0);
      s.setValue("Language", "fr_FR");
    }
    State().Reset();
    SetMessageHook([](const QString&, QMessageBox::Icon) {});
    TDialogForm::SetAnswerHook([](TDialogForm&) { return TDialogForm::kNo; });
    program = std::make_unique<TProgram>();
    program->Core->Timer1->stop();
    program->Core->Timer1->Tag = TSelectionTick::None;
  }
  void TearDown() override {
    program.reset();
    SetMessageHook(nullptr);
    TDialogForm::SetAnswerHook(nullptr);
    State().Reset();
  }

  QTemporaryDir configDir;
  std::unique_ptr<TProgram> program;
};

TEST_F(ProgramWiring, ProgressPopupSpeaksTheChosenLanguageAlsoWhileAModelWindowOwnsIt) {
  TPopupForm* popup = program->ProgressPopup;
  QDialog modelWindow;  // a model window is a top-level window of its own
  modelWindow.show();

  // The language of the settings, from the first transfer on.
  ASSERT_TRUE(popup->Begin("Lecture ...", false, TransferFailure::NoCommunication, &modelWindow));
  EXPECT_EQ(popup->parentWidget(), &modelWindow);
  EXPECT_EQ(popup->Button1->text().toStdString(), "Annuler");

  // Chosen in the model window's menu while the popup belongs to it, not to
  // the selection window.
  program->ChooseLanguage(1);
  EXPECT_EQ(popup->Button1->text().toStdString(), "Cancel");
  popup->Fail(TransferFailure::NoCommunication);
  for (int tick = 0; tick < 3; ++tick) popup->onTick();
  EXPECT_TRUE(popup->Memo1->toPlainText().endsWith("Communication error!"))
      << popup->Memo1->toPlainText().toStdString();
  EXPECT_EQ(popup->Button1->text().toStdString(), "Close");
  popup->cancelOrClose();

  popup->Disown(&modelWindow);
  EXPECT_EQ(popup->parentWidget(), program->Core);
}

}  // namespace
