#pragma once
// The About window: title, version, what the program is for, the OEM lines
// and the choice whether it appears at every start. Created once at start;
// its texts are set each time it is shown, so a language change takes effect
// at the next showing. It shows the program state it is given (language,
// OEM lines, the start-up choice); the selection window takes the choice back.
#include <QDialog>

struct TProgramState;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(const TProgramState& state, QWidget* parent = nullptr);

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

  // Translates the unit and fills every text from the state.
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const TProgramState& state_;
};
