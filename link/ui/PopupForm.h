#pragma once
// Progress popup of device transfers: a picture of the USB link, a text, a
// bar and one or two buttons, always on top and never modal. It does not
// talk to the device: the model window drives it through Busy, Mode and the
// bar, and the popup's own 500 ms timer fills the bar and decides between
// success and failure when the bar is full. Created once at start (see
// app/main/main.cpp) and kept until the end.
//
// How a caller drives it:
//  1. SetText(transfer text) (Memo1: an empty line, then the text);
//     Busy := true; Mode := 0, or 1 to ask for "starten" first; show().
//  2. With Mode 1, process events until Mode != 1: 2 = cancelled, 0 = started.
//  3. Success: Busy := false; the bar runs out at double speed and the popup
//     closes by itself after showing the OK picture.
//  4. Known failure: set DeviceRecord().MatchState, move the bar to its
//     maximum - 2 and leave Busy set; the failure text follows a second later.

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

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
  QTimer* Timer1 = nullptr;

  bool Busy = false;
  int32_t Mode = 0;  // 0 run at once, 1 wait for "starten", 2 the user cancelled the waiting

  // Name of the picture shown in Image1 ("IDB_USB", "IDB_OKUSB", "IDB_NOUSB").
  QString ImageName() const { return imageName_; }

  // Memo1 := an empty line followed by `text`. (QPlainTextEdit drops an empty
  // first line added with appendPlainText, so callers use this.)
  void SetText(const QString& text);

  // Event handlers.
  void FormShow();
  void FormHide();
  void Timer1Timer();
  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // Escape and the window's close request act like Button1.
  void reject() override;

 private:
  void ShowImage(const QString& name);
  void SetButton1Finished();
  QString OutcomeText() const;

  QString imageName_;
  bool finished_ = false;  // Button1 reads "Schliessen"
};
