// The progress popup: its 500 ms ticks are driven by hand (onTick), so
// the tests read the outcome of each tick and the interval of the next one.
// Succeed() hands the outcome to the next tick at once (interval 0).
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "LinkTestEnv.h"
#include "PopupForm.h"

namespace {

class PopupFormTest : public ::testing::Test {
 protected:
  void SetUp() override { popup.SetLanguage("de_DE"); }
  void Start() { ASSERT_TRUE(popup.Begin("Geraetedaten lesen ...", false)); }
  // Begins a transfer that asks for "Starten" first; `whileWaiting` runs
  // while the popup waits for the user. Returns what Begin returned.
  bool StartAsking(std::function<void()> whileWaiting) {
    QTimer::singleShot(0, &popup, whileWaiting);
    return popup.Begin("Geraetedaten lesen ...", true);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) popup.onTick();
  }
  // What the popup added below the caller's text.
  QString Outcome() const {
    const QString text = popup.Memo1->toPlainText();
    EXPECT_TRUE(text.startsWith("\nGeraetedaten lesen ...")) << text.toStdString();
    return text.mid(QString("\nGeraetedaten lesen ...\n").size());
  }
  TPopupForm popup;
};

TEST_F(PopupFormTest, SuccessCompletesTheBarAtOnceShowsOkBrieflyAndCloses) {
  Start();
  EXPECT_TRUE(popup.Timer1->isActive());
  EXPECT_EQ(popup.Timer1->interval(), 500);
  EXPECT_EQ(popup.ImageName(), "IDB_USB");
  EXPECT_FALSE(popup.Button2->isVisible());
  EXPECT_EQ(popup.Button1->text(), "Abbrechen");
  EXPECT_FALSE(popup.isModal());
  EXPECT_TRUE(popup.windowFlags() & Qt::WindowStaysOnTopHint);

  Ticks(4);  // two seconds busy
  EXPECT_EQ(popup.ProgressBar1->value(), 4);
  popup.Succeed();
  // The next tick comes at once and shows the outcome with a full bar.
  EXPECT_EQ(popup.Timer1->interval(), 0);
  EXPECT_EQ(popup.ImageName(), "IDB_USB");
  Ticks(1);
  EXPECT_EQ(popup.ProgressBar1->value(), popup.ProgressBar1->maximum());
  EXPECT_EQ(popup.ImageName(), "IDB_OKUSB");
  EXPECT_EQ(popup.Timer1->interval(), 500);
  EXPECT_EQ(popup.Button1->text(), QString::fromUtf8("Schließen"));
  EXPECT_TRUE(popup.isVisible());
  Ticks(1);  // half a second later it closes by itself
  EXPECT_FALSE(popup.isVisible());
  EXPECT_FALSE(popup.Timer1->isActive());
}

// Answers run the bar, never backwards and never to its end; the clock
// still limits the transfer's time, and a failure runs the bar out as ever.
TEST_F(PopupFormTest, AnsweredStepsRunTheBarAndTheClockStillEndsAStuckTransfer) {
  Start();
  Ticks(3);  // 30 % by the clock before the first answer
  int last = popup.ProgressBar1->value() * 1000 / popup.ProgressBar1->maximum();
  for (int step = 0; step < 40; ++step) {
    popup.StepAnswered();
    const int now = popup.ProgressBar1->value() * 1000 / popup.ProgressBar1->maximum();
    EXPECT_GE(now, last) << step;
    EXPECT_LT(popup.ProgressBar1->value(), popup.ProgressBar1->maximum()) << step;
    last = now;
  }
  EXPECT_GT(last, 900);
  // The clock no longer moves the bar, but it still counts.
  const int held = popup.ProgressBar1->value();
  Ticks(7);
  EXPECT_EQ(popup.ProgressBar1->value(), held);
  EXPECT_EQ(popup.ImageName(), "IDB_USB");
  Ticks(1);
  EXPECT_EQ(popup.ImageName(), "IDB_NOUSB");
  EXPECT_EQ(Outcome(), "Kommunikationsfehler!");

  // A failure after some answers: the bar jumps near its end and runs out.
  QTest::mouseClick(popup.Button1, Qt::LeftButton);
  Start();
  popup.StepAnswered();
  popup.StepAnswered();
  popup.Fail(TransferFailure::NoCommunication);
  EXPECT_EQ(popup.ProgressBar1->value(), popup.ProgressBar1->maximum() * 8 / 10);
  popup.StepAnswered();  // a late answer does not move it back
  EXPECT_EQ(popup.ProgressBar1->value(), popup.ProgressBar1->maximum() * 8 / 10);
  Ticks(2);
  EXPECT_EQ(popup.ProgressBar1->value(), popup.ProgressBar1->maximum());
  Ticks(1);
  EXPECT_EQ(popup.ImageName(), "IDB_NOUSB");
}

TEST_F(PopupFormTest, FailureTextFollowsTheRecordStatus) {
  struct Case {
    uint8_t status;
    const char* language;
    const char* line;
  };
  const Case cases[] = {
      {1, "de_DE", "Kommunikationsfehler!"},
      {0, "de_DE", "Unbekanntes Gerät!\nBitte prüfen Sie, ob es Programm-Updates gibt."},
      {1, "en_EN", "Communication error!"},
      {2, "en_EN", "Custom made devices are unfortunately not supported by VESTRIN."},
      {0, "en_EN", "Unknown device!\nPlease check for program updates."},
      {7, "en_EN", "Unknown device!\nPlease check for program updates."},
      {2, "de_DE", "Sondergeräte werden von VESTRIN leider nicht unterstützt."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.status) << " " << c.language);
    popup.SetLanguage(c.language);
    Start();
    // The caller knows of the failure: the bar jumps near its end.
    popup.Fail(TransferFailureFromMatchState(static_cast<TMatchState>(c.status)));
    EXPECT_EQ(popup.ProgressBar1->value(), popup.ProgressBar1->maximum() - 2);
    EXPECT_TRUE(popup.IsBusy());
    Ticks(2);
    EXPECT_EQ(popup.ImageName(), "IDB_USB");
    Ticks(1);
    EXPECT_EQ(popup.ImageName(), "IDB_NOUSB");
    EXPECT_FALSE(popup.Timer1->isActive());
    EXPECT_EQ(Outcome(), QString::fromUtf8(c.line));
    EXPECT_TRUE(popup.isVisible());  // stays until the user closes it
    QTest::mouseClick(popup.Button1, Qt::LeftButton);
    EXPECT_FALSE(popup.isVisible());
  }
}

TEST_F(PopupFormTest, TransferThatNeverEndsFailsAfterTenTicks) {
  Start();
  Ticks(10);
  EXPECT_EQ(popup.ImageName(), "IDB_USB");
  Ticks(1);
  EXPECT_EQ(popup.ImageName(), "IDB_NOUSB");
  EXPECT_EQ(Outcome(), "Kommunikationsfehler!");
}

TEST_F(PopupFormTest, WaitingForStartThenStarted) {
  EXPECT_TRUE(StartAsking([this] {
    EXPECT_TRUE(popup.Button2->isVisible());
    EXPECT_EQ(popup.Button2->text(), "Starten");
    EXPECT_FALSE(popup.Timer1->isActive());
    EXPECT_EQ(popup.Mode(), PopupMode::AwaitingStart);
    QTest::mouseClick(popup.Button2, Qt::LeftButton);
  }));
  EXPECT_EQ(popup.Mode(), PopupMode::Running);
  EXPECT_FALSE(popup.Button2->isVisible());
  EXPECT_TRUE(popup.Timer1->isActive());
}

TEST_F(PopupFormTest, CancelWhileWaitingClosesQuicklyWithoutTheOkPicture) {
  EXPECT_FALSE(StartAsking([this] { QTest::mouseClick(popup.Button1, Qt::LeftButton); }));
  EXPECT_EQ(popup.Mode(), PopupMode::Cancelled);
  EXPECT_FALSE(popup.IsBusy());
  EXPECT_EQ(popup.ImageName(), "IDB_USB");
  EXPECT_EQ(popup.Timer1->interval(), 100);
  EXPECT_TRUE(popup.Timer1->isActive());
  Ticks(1);
  EXPECT_FALSE(popup.isVisible());
  // The next transfer without the question keeps that mode: a read after a
  // cancelled write ends without the OK picture.
  Start();
  popup.Succeed();
  Ticks(5);
  EXPECT_EQ(popup.ImageName(), "IDB_USB");
  EXPECT_EQ(popup.Mode(), PopupMode::Cancelled);
}

TEST_F(PopupFormTest, CancelWhileRunningShowsTheOkPictureAndCloses) {
  Start();
  Ticks(3);
  QTest::keyClick(&popup, Qt::Key_Escape);  // Escape is Button1
  EXPECT_EQ(popup.ProgressBar1->value(), 10);
  EXPECT_EQ(popup.ImageName(), "IDB_OKUSB");
  EXPECT_EQ(popup.Timer1->interval(), 500);
  EXPECT_TRUE(popup.isVisible());
  Ticks(1);
  EXPECT_FALSE(popup.isVisible());
}

TEST_F(PopupFormTest, ButtonTextsFollowTheLanguage) {
  popup.SetLanguage("fr_FR");
  StartAsking([this] {
    EXPECT_EQ(popup.Button1->text(), "Annuler");
    EXPECT_EQ(popup.Button2->text(), QString::fromUtf8("Démarrer"));
    popup.cancelOrClose();
  });
  EXPECT_EQ(popup.Button1->text(), "Fermer");
}

// One run on the popup's own timer: the success path ends with the popup
// hidden, without any tick driven by hand.
TEST_F(PopupFormTest, RealTimerRunsTheSuccessPathToTheEnd) {
  Start();
  bool finishedOk = false;
  QObject::connect(&popup, &TPopupForm::Finished, [&](bool ok) { finishedOk = ok; });
  QTimer::singleShot(1000, &popup, [this] { popup.Succeed(); });
  EXPECT_TRUE(WaitUntil([this] { return popup.ImageName() == "IDB_OKUSB"; }));
  EXPECT_TRUE(WaitUntil([this] { return !popup.isVisible(); }));
  EXPECT_TRUE(finishedOk);
}

}  // namespace
