/*
 * Lays out a fixed-size dialog with absolute rectangles in the constructor and fills it just
 * before it appears: showEvent calls FormActivate, which translates the string unit and copies
 * texts, picture and check box state into the widgets. Title and version come from
 * TCoreForm::showAbout, which sets them before exec and reads the check box after it. The program
 * state is held as a const reference, so it has to outlive the dialog and is not changed here.
 */
#include "AboutForm.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "AboutText.h"
#include "AppStrings.h"
#include "Bitmaps.h"
#include "ProgramState.h"

namespace {
QPlainTextEdit* MakeMemo(QWidget* parent, const char* name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setFocusPolicy(Qt::NoFocus);
  QPalette pal = memo->palette();
  // Base is the ground a text edit paints on; giving it the window colour makes the read-only text
  // look like part of the dialog instead of an input field.
  pal.setColor(QPalette::Base, pal.color(QPalette::Window));
  memo->setPalette(pal);
  return memo;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  return label;
}
}  // namespace

TAboutForm::TAboutForm(const TProgramState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
  setObjectName("AboutForm");
  setWindowTitle(kProgramTitle);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(480, 400);

  Image1 = MakeLabel(this, "Image1", {16, 16, 64, 64});
  // No stretching: FormActivate asks for the bitmap at 64 x 64 for the screen's pixel ratio, which
  // is the label's own size.
  Image1->setScaledContents(false);
  LabelTitle = MakeLabel(this, "LabelTitle", {96, 14, 368, 30});
  QFont title = LabelTitle->font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * 1.6);
  LabelTitle->setFont(title);
  LabelDescription = MakeLabel(this, "LabelDescription", {96, 46, 368, 20});
  LabelVersion = MakeLabel(this, "LabelVersion", {96, 66, 368, 20});

  Label1 = MakeLabel(this, "Label1", {16, 100, 448, 20});
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  Memo2 = MakeMemo(this, "Memo2");
  Memo2->setGeometry(16, 122, 448, 84);
  Memo1 = MakeMemo(this, "Memo1");
  Memo1->setGeometry(16, 212, 448, 96);
  Label2 = MakeLabel(this, "Label2", {16, 312, 448, 18});
  QFont small = Label2->font();
  // Sizes are relative to the inherited font: 10 points give 8.5 here and 16 for the title.
  small.setPointSizeF(small.pointSizeF() * 0.85);
  Label2->setFont(small);

  CheckBoxStartinfo = new QCheckBox(this);
  CheckBoxStartinfo->setObjectName("CheckBoxStartinfo");
  CheckBoxStartinfo->setGeometry(16, 356, 300, 24);
  Button1 = new QPushButton(this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(344, 352, 120, 30);
  Button1->setDefault(true);
  // The dialog result carries no meaning: showAbout reads the check box after exec however the
  // window was closed.
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void TAboutForm::FormActivate() {
  ResourceUnit& s = AboutStrings();
  // Translation comes first because the lookups below read from the same unit.
  s.Translate(state_.Language);
  Image1->setPixmap(LoadBitmap("IDB_ABOUT", QSize(64, 64), devicePixelRatioF()));
  // The description is shown as translated; the source text's placeholder is
  // not filled (the catalogs carry a text without one).
  LabelDescription->setText(s["rseinstellprogrammfuer"]);
  Label2->setText(s["rsbildnachweis"]);
  Button1->setText(s["rscloseinfo"]);
  Memo1->setPlainText(
      AboutNoticeLines(s["rsrechtehinweis"], state_.OemCompany, state_.OemAddress).join('\n'));
  Label1->setText(FormatText(s["rsverwendungshinweis"], kProgramTitle));
  Memo2->setPlainText(QStringList{s["rsverwendungshinweis1"], s["rsverwendungshinweis2"],
                                  s["rsverwendungshinweis3"], s["rsverwendungshinweis4"]}
                          .join('\n'));
  CheckBoxStartinfo->setChecked(state_.ShowStartInfo);
  CheckBoxStartinfo->setText(s["rscbstartinfo"]);
}

// Filled when shown rather than on every activation: switching to another
// program and back must not undo a click on the check box.
void TAboutForm::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
}
