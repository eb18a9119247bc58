// About window texts and the help pages (menu, F1, missing pages).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "ProgramState.h"
#include "ui_fixture.h"

namespace {

class AboutAndHelp : public ShellWindows {};

TEST_F(AboutAndHelp, AboutShowsVersionUsageAndOemLines) {
  CreateWindows(
      "[General]\nVersion=3.0.4\nLanguage=en_EN\ncompany=Muster GmbH\n"
      "address=\"Weg 1||12345 Ort|\"\n");
  QString version, usage, notice, memo2, box;
  OnNextModal([&](QWidget*) {
    version = about->LabelVersion->text();
    usage = about->Label1->text();
    notice = about->Memo1->toPlainText();
    memo2 = about->Memo2->toPlainText();
    box = about->CheckBoxStartinfo->text();
    about->reject();
  });
  core->MenuItem7->trigger();
  EXPECT_EQ(about->windowTitle(), "VESTRIN");
  EXPECT_EQ(about->LabelTitle->text(), "VESTRIN");
  EXPECT_EQ(version, "Version 3.0.4");
  EXPECT_EQ(usage, "With VESTRIN  you can:");
  EXPECT_EQ(notice, "Copyright (c) OEM. All rights reserved.\nMuster GmbH\nWeg 1\n12345 Ort");
  EXPECT_TRUE(memo2.startsWith("1) Offline create the required DIP switch setting\n"));
  EXPECT_EQ(box, "Show this infomation at startup");
  EXPECT_TRUE(about->CheckBoxStartinfo->isChecked());
}

TEST_F(AboutAndHelp, WithoutOemValuesTheNoticeHasAnEmptyCompanyLine) {
  CreateWindows("[General]\nVersion=3.0.4\nLanguage=de_DE\n");
  about->FormActivate();
  EXPECT_EQ(about->Memo1->toPlainText(), "Copyright (c) OEM. Alle Rechte vorbehalten.\n");
  EXPECT_EQ(about->Button1->text(), "Info schließen");
}

TEST_F(AboutAndHelp, HelpPagesFollowTheLanguageFolder) {
  CreateWindows("[General]\nVersion=3.0.4\nLanguage=fr_FR\n");
  core->showHelpTopics();
  ASSERT_EQ(helpPages.size(), 1);
  EXPECT_TRUE(helpPages[0].toLocalFile().endsWith("/help/fr/index.html"));
  core->chooseLanguage(1);
  EXPECT_TRUE(ShowHelp("HTML/common/select-device.html"));
  EXPECT_TRUE(helpPages[1].toLocalFile().endsWith("/help/en/common/select-device.html"));
  EXPECT_TRUE(QFile::exists(helpPages[1].toLocalFile()));
}

TEST_F(AboutAndHelp, MissingPagesAndUnknownLanguages) {
  CreateWindows("[General]\nVersion=3.0.4\nLanguage=it_IT\n");
  // No Italian texts or pages: the English ones stand in, and the user's
  // language stays as it was set.
  EXPECT_EQ(core->HelpFolder(), "en/");
  EXPECT_EQ(State().Language, "it_IT");
  EXPECT_TRUE(ShowHelp("HTML/"));
  EXPECT_TRUE(helpPages.last().toLocalFile().endsWith("/help/en/index.html"));
  EXPECT_FALSE(ShowHelp("HTML/kr71300/nothere.html"));
  EXPECT_FALSE(ShowHelp("HTML/../../etc/passwd"));
  EXPECT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[0].startsWith("The help page cannot be shown:"));
  EXPECT_EQ(helpPages.size(), 1);
}

TEST_F(AboutAndHelp, F1OpensThePageOfTheNearestControlWithAKeyword) {
  CreateWindows("[General]\nVersion=3.0.4\nLanguage=en_EN\n");
  QDialog window;
  auto* box = new QWidget(&window);
  auto* edit = new QLineEdit(box);
  auto* other = new QLineEdit(&window);
  SetHelpKeyword(&window, "HTML/");
  SetHelpKeyword(box, "HTML/common/select-device.html");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_F1);
  ASSERT_EQ(helpPages.size(), 1);
  EXPECT_TRUE(helpPages[0].toLocalFile().endsWith("/help/en/common/select-device.html"));
  other->setFocus();
  QTest::keyClick(other, Qt::Key_F1);
  ASSERT_EQ(helpPages.size(), 2);
  EXPECT_TRUE(helpPages[1].toLocalFile().endsWith("/help/en/index.html"));
  QTest::keyClick(other, Qt::Key_A);  // other keys pass
  EXPECT_EQ(other->text(), "a");
  EXPECT_EQ(helpPages.size(), 2);
}

}  // namespace
