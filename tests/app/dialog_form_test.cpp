// The shared question box: results of every way to answer, the calling
// convention in one call, and what stays configured between questions; the
// message boxes' width.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "DialogForm.h"
#include "Messages.h"
#include "ui_fixture.h"

namespace {

// Sets neither the default answer nor which buttons are shown. These stay as a new TDialogRequest
// has them, which the tests below see as Yes for the default and all three buttons visible.
TDialogRequest SaveQuestion() {
  TDialogRequest r;
  r.Text = "Moechten Sie Ihre Daten speichern?";
  r.YesCaption = "Ja";
  r.NoCaption = "Nein";
  r.CancelCaption = "Abbrechen";
  r.Width = 390;
  r.Picture = "IDB_SAVE_BIG";
  return r;
}

// One way to answer the box and the number Ask has to return for it: 6 for Yes, 7 for No, and 2
// for Cancel, Escape and the close box alike.
struct AnswerCase {
  const char* name;
  std::function<void(TDialogForm&)> answer;
  int result;
};

// GoogleTest finds this function through the namespace of the type, so it has to stay beside
// AnswerCase. Without it a failure would print the bytes of the struct instead of its name.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class DialogAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(DialogAnswers, GiveTheirModalResult) {
  TDialogForm dialog;
  // Queued before Ask, which blocks until the box is answered; the timer fires inside the box's
  // own event loop, when it is already visible.
  QTimer::singleShot(0, &dialog, [&] {
    ASSERT_TRUE(dialog.isVisible());
    GetParam().answer(dialog);
  });
  EXPECT_EQ(dialog.Ask(SaveQuestion()), GetParam().result);
  EXPECT_FALSE(dialog.isVisible());
}

// The name function at the end makes each case's name part of the test name, so names have to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Ways, DialogAnswers,
    ::testing::Values(
        AnswerCase{"Yes", [](TDialogForm& d) { QTest::mouseClick(d.ButtonYes, Qt::LeftButton); },
                   6},
        AnswerCase{"No", [](TDialogForm& d) { QTest::mouseClick(d.ButtonNo, Qt::LeftButton); }, 7},
        AnswerCase{"Cancel",
                   [](TDialogForm& d) { QTest::mouseClick(d.ButtonCancel, Qt::LeftButton); }, 2},
        AnswerCase{"Escape", [](TDialogForm& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2},
        AnswerCase{"CloseBox", [](TDialogForm& d) { d.close(); }, 2},
        AnswerCase{"EnterTakesTheDefault",
                   [](TDialogForm& d) { QTest::keyClick(&d, Qt::Key_Return); }, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialogForm, AskConfiguresEverythingAndTheHookSeesIt) {
  TDialogForm dialog;
  int calls = 0;
  // The hook answers in place of a user, and its return value becomes the result of Ask. It runs
  // after the request has been applied, so it can check the finished box.
  TDialogForm::SetAnswerHook([&](TDialogForm& d) {
    ++calls;
    EXPECT_EQ(d.windowTitle(), "VESTRIN");
    EXPECT_EQ(d.Label1->text(), "Simulation noch aktiv");
    EXPECT_FALSE(d.ButtonYes->isHidden());
    EXPECT_FALSE(d.ButtonNo->isHidden());
    EXPECT_FALSE(d.ButtonCancel->isHidden());
    EXPECT_EQ(d.DefaultButton(), d.ButtonNo);
    EXPECT_EQ(d.width(), 500);
    EXPECT_EQ(d.PictureName(), "IDB_INFO_BIG");
    EXPECT_FALSE(d.Image1->pixmap().isNull());
    return TDialogForm::kNo;
  });
  TDialogRequest r = SaveQuestion();
  r.Text = "Simulation noch aktiv";
  r.DefaultResult = TDialogForm::kNo;
  r.Width = 500;
  r.Picture = "IDB_INFO_BIG";
  EXPECT_EQ(dialog.Ask(r), TDialogForm::kNo);
  // The checks inside the hook count only if it ran; the counter keeps the test from passing
  // without them.
  EXPECT_EQ(calls, 1);

  // The next caller's question has Yes as its default again.
  TDialogForm::SetAnswerHook([](TDialogForm& d) {
    EXPECT_EQ(d.DefaultButton(), d.ButtonYes);
    EXPECT_EQ(d.width(), 390);
    return TDialogForm::kYes;
  });
  EXPECT_EQ(dialog.Ask(SaveQuestion()), TDialogForm::kYes);
  // The hook is static and outlives this dialog; left in place it would answer the questions of
  // later tests.
  TDialogForm::SetAnswerHook(nullptr);
}

TEST(DialogForm, ConfigurationStaysForTheNextDirectCaller) {
  TDialogForm dialog;
  TDialogRequest notice;
  notice.Text = "DIP-Schalter sind nicht alle auf OFF";
  // Only Yes remains, relabelled "OK". The second question below has to find both other buttons
  // still hidden.
  notice.ShowNo = notice.ShowCancel = false;
  notice.YesCaption = "OK";
  notice.Width = 420;
  notice.Picture = "IDB_INFO_BIG";
  TDialogForm::SetAnswerHook([](TDialogForm&) { return TDialogForm::kYes; });
  dialog.Ask(notice);
  // A caller that only changes the text sees what the previous one left.
  dialog.Label1->setText("Andere Frage");
  TDialogForm::SetAnswerHook([](TDialogForm& d) {
    EXPECT_TRUE(d.ButtonNo->isHidden());
    EXPECT_TRUE(d.ButtonCancel->isHidden());
    EXPECT_EQ(d.ButtonYes->text(), "OK");
    EXPECT_EQ(d.width(), 420);
    return TDialogForm::kYes;
  });
  // Calls exec() without a new request. The hook answers here too, and finds the buttons, caption
  // and width that the earlier Ask left behind.
  EXPECT_EQ(dialog.exec(), TDialogForm::kYes);
  TDialogForm::SetAnswerHook(nullptr);
}

TEST(DialogForm, LongQuestionGrowsTheDialogBesideThePicture) {
  TDialogForm dialog;
  TDialogRequest r = SaveQuestion();
  // Eight lines and the question make at least nine lines, more than the box holds at its usual
  // height.
  r.Text = QString("Les données ont été modifiées.\n").repeated(8) +
           "Voulez-vous enregistrer vos données?";
  TDialogForm::SetAnswerHook([](TDialogForm& d) {
    EXPECT_GE(d.Label1->x(), d.Image1->geometry().right());
    EXPECT_GT(d.height(), 143);
    // Compares the label's height with what its text needs at the width it really has, so lines
    // added by wrapping count as well.
    EXPECT_GE(d.Label1->height(), d.Label1->heightForWidth(d.Label1->width()));
    EXPECT_GE(d.ButtonYes->y(), d.Label1->geometry().bottom());
    return TDialogForm::kYes;
  });
  dialog.Ask(r);
  TDialogForm::SetAnswerHook(nullptr);
}

// A short text makes a narrow box whose title the window manager cuts
// ("VE...RIN"); every box of the program is held open for its title.
TEST(MessageBoxes, AreWideEnoughForTheirWholeTitle) {
  QMessageBox plain(QMessageBox::Warning, "VESTRIN", "!", QMessageBox::Ok);
  QMessageBox kept(QMessageBox::Warning, "VESTRIN", "!", QMessageBox::Ok);
  // The only difference between the two boxes, so a difference in width can only come from this
  // call.
  KeepTitleWhole(kept);
  plain.show();  // a box takes its size when it shows
  kept.show();
  const int needed = kept.fontMetrics().horizontalAdvance("VESTRIN") + 150;
  // Shows that the plain box really is too narrow. Without this check the next one could pass even
  // if KeepTitleWhole did nothing.
  EXPECT_LT(plain.width(), needed);
  EXPECT_GE(kept.width(), needed);
}

}  // namespace
