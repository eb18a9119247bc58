#pragma once
// The one question box of the program (created at start, reused for every
// question). It has no logic of its own: each caller sets caption, text,
// buttons, default button, width and picture, runs exec() and acts on the
// result: 6 yes, 7 no, 2 cancel (also for Escape and the close box). Whatever
// a caller leaves configured stays for the next one, which is why Ask()
// always sets everything.
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

// Everything one question needs, in the order the calling convention sets it.
struct TDialogRequest {
  QString Text;  // translated question, may span several lines
  bool ShowYes = true;
  bool ShowNo = true;
  bool ShowCancel = true;
  QString YesCaption;  // "Ja" / "OK" from the caller's unit
  QString NoCaption;
  QString CancelCaption;
  int DefaultResult = 6;  // the default button: 6, 7 or 2
  int Width = 390;        // 390, 420 or 500 in the program's dialogs
  QString Picture;        // "IDB_SAVE_BIG", "IDB_SAVEDEV_BIG", "IDB_INFO_BIG"
};

class TDialogForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kYes = 6;
  static constexpr int kNo = 7;
  static constexpr int kCancel = 2;

  explicit TDialogForm(QWidget* parent = nullptr);
  ~TDialogForm() override;

  // Components; callers configure them directly.
  QPushButton* ButtonYes;
  QPushButton* ButtonNo;
  QPushButton* ButtonCancel;
  QLabel* Label1;
  QLabel* Image1;

  // Performs the whole calling convention and returns the modal result.
  int Ask(const TDialogRequest& request);

  // Loads a named picture into Image1 (64 x 64).
  void LoadPicture(const QString& name);
  QString PictureName() const { return pictureName_; }

  // Makes `button` the default (Enter) button and the others not.
  void SetDefaultButton(QPushButton* button);
  QPushButton* DefaultButton() const;

  int exec() override;
  void reject() override;  // Escape and the close box: cancel

  // While set, exec() calls the hook with the configured dialog instead of
  // showing it, and returns the hook's answer. For tests of callers.
  static void SetAnswerHook(std::function<int(TDialogForm&)> hook);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void LayoutButtons();
  void FitHeight();
  QString pictureName_;
};
