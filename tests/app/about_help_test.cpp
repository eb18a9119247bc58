// About window texts and the help pages (menu, F1, missing pages).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include "HelpWindow.h"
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

// The built-in help window, without the hook: the page of a keyword, the
// contents of the language with that page marked, history, search, and a
// window of its own for each owner.
TEST_F(AboutAndHelp, HelpWindowShowsThePageWithContentsHistoryAndSearch) {
  CreateWindows("[General]\nVersion=3.0.4\nLanguage=en_EN\n");
  SetHelpHook(nullptr);
  QDialog owner;
  owner.show();
  ASSERT_TRUE(ShowHelp("HTML/kr71300/output.html", &owner));
  THelpWindow* help = THelpWindow::For(&owner);
  ASSERT_TRUE(help->isVisible());
  EXPECT_EQ(help->parentWidget(), &owner);  // reachable while the owner is modal
  EXPECT_EQ(help->windowTitle(), QString::fromUtf8("VESTRIN – Help"));
  EXPECT_TRUE(help->CurrentPage().endsWith("/help/en/kr71300/output.html"));
  EXPECT_FALSE(help->backButton->isEnabled());

  // Contents: the start page, then the shared pages, then every model.
  QTreeWidget* tree = help->contentsTree;
  ASSERT_GE(tree->topLevelItemCount(), 9);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "Help");
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "General");
  QStringList groups;
  for (int i = 1; i < tree->topLevelItemCount(); ++i) groups << tree->topLevelItem(i)->text(0);
  EXPECT_TRUE(groups.contains("KR 71300")) << groups.join(", ").toStdString();
  ASSERT_TRUE(tree->currentItem());
  EXPECT_EQ(tree->currentItem()->text(0), "Output");

  // Another page from the contents, back and forward.
  help->onContentsItem(tree->topLevelItem(0));
  EXPECT_TRUE(help->CurrentPage().endsWith("/help/en/index.html"));
  EXPECT_TRUE(help->backButton->isEnabled());
  help->backButton->click();
  EXPECT_TRUE(help->CurrentPage().endsWith("/help/en/kr71300/output.html"));
  EXPECT_TRUE(help->forwardButton->isEnabled());
  help->forwardButton->click();
  EXPECT_TRUE(help->CurrentPage().endsWith("/help/en/index.html"));

  // Search: every word, in any case, anywhere in the page's text.
  const QStringList found = help->Search("MEASURING range");
  ASSERT_FALSE(found.isEmpty());
  for (const QString& path : found) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll()).toLower();
    EXPECT_TRUE(text.contains("measuring") && text.contains("range")) << path.toStdString();
  }
  help->searchEdit->setText("measuring xyzzy");
  help->runSearch();
  ASSERT_EQ(help->searchResults->count(), 1);
  EXPECT_EQ(help->searchResults->item(0)->text(), "No page contains all the search words.");
  help->searchEdit->setText("output");
  help->runSearch();
  ASSERT_GT(help->searchResults->count(), 1);
  EXPECT_EQ(help->sideTabs->currentIndex(), 1);
  QListWidgetItem* hit = help->searchResults->item(1);
  QTest::mouseClick(help->searchResults->viewport(), Qt::LeftButton, {},
                    help->searchResults->visualItemRect(hit).center());
  EXPECT_EQ(help->CurrentPage(), hit->data(Qt::UserRole).toString());

  // Another language: its pages and its texts; another owner: its own window.
  core->chooseLanguage(2);
  QDialog other;
  other.show();
  ASSERT_TRUE(ShowHelp("HTML/", &other));
  THelpWindow* second = THelpWindow::For(&other);
  EXPECT_NE(second, help);
  EXPECT_EQ(THelpWindow::For(&other), second);
  EXPECT_TRUE(second->CurrentPage().endsWith("/help/fr/index.html"));
  EXPECT_EQ(second->sideTabs->tabText(0), "Sommaire");
  EXPECT_EQ(second->backButton->text(), QString::fromUtf8("Précédent"));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(AboutAndHelp, HelpContentsOpensTheStartPageAndTheBrowserFailureSaysWhy) {
  CreateWindows("[General]\nVersion=3.0.4\nLanguage=de_DE\n");
  core->MHilfeInhalt->trigger();
  ASSERT_EQ(helpPages.size(), 1);
  EXPECT_TRUE(helpPages[0].toLocalFile().endsWith("/help/de/index.html"));
  // Without xdg-open the message names the package that brings it.
  QTemporaryDir empty;
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", empty.path().toLocal8Bit());
  const QString text = HelpBrowserFailure("/x/index.html");
  qputenv("PATH", path);
  EXPECT_TRUE(text.startsWith("Die Hilfeseite kann nicht angezeigt werden:\n/x/index.html\n"));
  EXPECT_TRUE(text.contains("xdg-utils")) << text.toStdString();
}

}  // namespace
