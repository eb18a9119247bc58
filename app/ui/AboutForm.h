#pragma once
// The About window: title, version, what the program is for, the OEM lines
// and the choice whether it appears at every start. Created once at start;
// its texts are set each time it is shown, so a language change takes effect
// at the next showing.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent = nullptr);
  ~TAboutForm() override;

  QLabel* LabelTitle;
  QLabel* LabelDescription;
  QLabel* LabelVersion;
  QLabel* Image1;
  QLabel* Label1;
  QPlainTextEdit* Memo2;  // what the program does
  QPlainTextEdit* Memo1;  // rights line and OEM company lines
  QLabel* Label2;         // picture credits
  QCheckBox* CheckBoxStartinfo;
  QPushButton* Button1;

  // Translates the unit and fills every text from the current state.
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;
};
