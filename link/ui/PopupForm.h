#pragma once
// Progress popup of device transfers: a picture of the USB link, a text, a
// bar and one or two buttons, always on top and never modal. It does not
// talk to the device: the model window tells it how the transfer goes. The
// bar follows the answered steps of the transfer; the popup's own 500 ms
// timer keeps the time a transfer may take and runs the bar while no step
// has been answered yet. Created once at start (see app/main/Program.cpp) and kept
// until the end. Whoever switches the program's language hands it on with
// SetLanguage().
//
// How a caller drives it:
//  1. Begin(transfer text, whether to ask for "Starten" first, the failure
//     to report if the transfer never ends, the window that transfers);
//     false when the user cancelled. A Begin while the popup still shows
//     the last transfer's outcome takes the popup over at once.
//  2. While it runs: StepAnswered() after every answer of the chain.
//  3. Success: Succeed(); the bar completes at once, the OK picture shows
//     for 0.4 s and the popup closes by itself.
//  4. Known failure: Fail(reason); the failure text follows a second later
//     and the popup stays until the user closes it. A transfer that neither
//     succeeds nor fails ends as the failure given to Begin after ten ticks
//     (five seconds, ten after SlowDown()).

#include <QDialog>
#include <QString>
#include <cstdint>

#include "DeviceRecord.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// Why a transfer failed; the values are those of the record's MatchState,
// which the dataset file keeps.
enum class TransferFailure : uint8_t {
  UnknownDevice = 0,    // a device of another model
  NoCommunication = 1,  // no device, or it stopped answering
  SpecialDevice = 2,    // a custom-made variant (bit 7 of CodeHi)
};
TransferFailure TransferFailureFromMatchState(TMatchState matchState);

enum class PopupMode : uint8_t {
  Running,        // the transfer runs
  AwaitingStart,  // "Starten" not pressed yet
  Cancelled,      // the user cancelled instead of starting
};

class TPopupForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPopupForm(QWidget* parent = nullptr);
  ~TPopupForm() override;

  QLabel* Image1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Button1 = nullptr;  // "Abbrechen" while running, "Schliessen" when finished
  QPushButton* Button2 = nullptr;  // "starten", only while waiting for confirmation
  QTimer* Timer1 = nullptr;        // the transfer's clock and the closing delay (onTick)

  // The language of its texts ("de_DE", "en_EN", ...): translates them now,
  // the cancel caption and the title at once, the rest when next shown.
  void SetLanguage(const QString& language);

  // --- Driving a transfer -------------------------------------------------
  // Shows the popup for a transfer. With `askToStart` it waits, processing
  // events, until the user presses "Starten" (true) or cancels or closes
  // the popup (false); otherwise it returns true at once and leaves the
  // mode as the last transfer left it. `ifNeverEnds` is
  // the failure shown when the bar runs out while the transfer still runs.
  //
  // The popup belongs to `owner`'s window while it shows: that window runs
  // modally, and Qt lets the user reach only the modal window and the
  // windows it owns. When that window hides, the popup goes with it.
  bool Begin(const QString& text, bool askToStart,
             TransferFailure ifNeverEnds = TransferFailure::NoCommunication,
             QWidget* owner = nullptr);
  // One more answer of the transfer's chain arrived: the bar moves on.
  // The popup does not know how many steps a chain has (a write's length
  // depends on the device's mode and on what is written), so each answer
  // fills a sixth of what is left of the bar; Succeed() completes it.
  void StepAnswered();
  // The transfer ended well: the bar completes and the OK picture shows at
  // once (on the next turn of the event loop, not inside the caller).
  void Succeed();
  // The transfer failed for `reason`; the bar jumps near its end.
  void Fail(TransferFailure reason);
  // The transfer failed for a reason of the caller's, `text` (in the
  // popup's language), shown in place of the failure's own text.
  void Fail(const QString& text);
  // Holds the bar at half way while the caller shows a message, and lets it
  // run on afterwards.
  void Pause();
  void Resume();
  // One tick a second instead of two: a write takes longer than a read.
  void SlowDown();
  // `owner`'s window is going away: the popup hides and returns to the
  // window it was created with.
  void Disown(QWidget* owner);

  // While the transfer runs; a full bar then means failure.
  bool IsBusy() const { return busy_; }
  PopupMode Mode() const { return mode_; }
  // From Begin until the outcome is known or shown (or the popup is gone):
  // the owner keeps its transfer commands disabled meanwhile.
  bool IsOpen() const { return open_; }

 signals:
  // The outcome is on screen: OK picture (true) or failure text (false).
  void Finished(bool ok);
  // IsOpen() changed.
  void OpenChanged(bool open);

 public:
  // Name of the picture shown in Image1 ("IDB_USB", "IDB_OKUSB", "IDB_NOUSB").
  QString ImageName() const { return imageName_; }

  // Memo1 := an empty line followed by `text`. (QPlainTextEdit drops an empty
  // first line added with appendPlainText, so callers use this.)
  void SetText(const QString& text);

  // Event handlers.
  // Fresh start for a transfer: empty bar, USB picture, the buttons of the
  // mode; on every showing and when a Begin takes a shown popup over.
  void prepareForTransfer();
  void onHidden();
  // One tick of the transfer's clock; after the last one, or once the
  // transfer ended, the outcome (see the class comment).
  void onTick();
  // Button1: cancels the transfer, waiting for "Starten" or running, or closes
  // the popup once it shows the outcome.
  void cancelOrClose();
  // Button2: the user lets the transfer start.
  void confirmStart();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // Escape and the window's close request act like Button1 (cancelOrClose).
  void reject() override;

 private:
  void ShowImage(const QString& name);
  // Button1 reads "Schliessen": the next press closes the popup.
  void offerClose();
  QString OutcomeText() const;
  // The bar after `ticks_` ticks of the clock.
  void ShowTicks();
  void SetOpen(bool open);
  void TakeOwner(QWidget* owner);
  void ReturnHome();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QString imageName_;
  QString language_;
  bool finished_ = false;  // Button1 reads "Schliessen"
  bool busy_ = false;
  bool open_ = false;
  // Ticks of the clock since the transfer started; at kTicks the transfer
  // has taken too long. Fail() sets it two ticks before the end.
  int ticks_ = 0;
  // Answers reported by StepAnswered(); from the first one on, the bar shows
  // them instead of the clock.
  int answered_ = 0;
  // Fail() was called: the bar runs its last ticks by the clock.
  bool failing_ = false;
  // Counts Begin calls: a Begin waiting for "Starten" that another Begin
  // took over returns as cancelled.
  unsigned generation_ = 0;
  QWidget* home_ = nullptr;   // the parent it was created with
  QWidget* owner_ = nullptr;  // the window it belongs to while shown
  PopupMode mode_ = PopupMode::Running;
  TransferFailure failure_ = TransferFailure::NoCommunication;
  QString failureText_;  // the caller's reason, if it gave one
};
