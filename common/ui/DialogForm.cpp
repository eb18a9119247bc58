#include "DialogForm.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "Bitmaps.h"
#include "Messages.h"
#include "ProgramState.h"  // kProgramTitle

namespace {
std::function<int(TDialogForm&)>& AnswerHook() {
  static std::function<int(TDialogForm&)> hook;
  return hook;
}

// Stored layout: 387 x 143 client pixels, text at 96/17, picture at 16/20.
constexpr int kClientWidth = 387;
constexpr int kClientHeight = 143;
constexpr int kTextLeft = 96;
constexpr int kTextTop = 17;
constexpr int kMargin = 12;
constexpr int kButtonGap = 6;
}  // namespace

TDialogForm::TDialogForm(QWidget* parent) : QDialog(parent) {
  setObjectName("DialogForm");
  setWindowTitle(kProgramTitle);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(true);

  ButtonYes = new QPushButton("Ja", this);
  ButtonYes->setObjectName("ButtonYes");
  ButtonNo = new QPushButton("Nein", this);
  ButtonNo->setObjectName("ButtonNo");
  ButtonCancel = new QPushButton("Abbrechen", this);
  ButtonCancel->setObjectName("ButtonCancel");
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(16, 20, 64, 64);
  Image1->setAttribute(Qt::WA_TranslucentBackground);

  connect(ButtonYes, &QPushButton::clicked, this, [this] { done(kYes); });
  connect(ButtonNo, &QPushButton::clicked, this, [this] { done(kNo); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(kCancel); });
  SetDefaultButton(ButtonYes);

  resize(kClientWidth, kClientHeight);
}

TDialogForm::~TDialogForm() = default;

void TDialogForm::SetAnswerHook(std::function<int(TDialogForm&)> hook) {
  AnswerHook() = std::move(hook);
}

void TDialogForm::LoadPicture(const QString& name) {
  pictureName_ = name;
  Image1->setPixmap(LoadBitmap(name, QSize(64, 64), devicePixelRatioF()));
}

void TDialogForm::SetDefaultButton(QPushButton* button) {
  for (QPushButton* b : {ButtonYes, ButtonNo, ButtonCancel}) {
    b->setAutoDefault(false);
    b->setDefault(b == button);
  }
}

QPushButton* TDialogForm::DefaultButton() const {
  for (QPushButton* b : {ButtonYes, ButtonNo, ButtonCancel})
    if (b->isDefault()) return b;
  return nullptr;
}

int TDialogForm::Ask(const TDialogRequest& r) {
  setWindowTitle(kProgramTitle);
  Label1->setText(r.Text);
  ButtonYes->setVisible(r.ShowYes);
  ButtonNo->setVisible(r.ShowNo);
  ButtonCancel->setVisible(r.ShowCancel);
  if (!r.YesCaption.isEmpty()) ButtonYes->setText(r.YesCaption);
  if (!r.NoCaption.isEmpty()) ButtonNo->setText(r.NoCaption);
  if (!r.CancelCaption.isEmpty()) ButtonCancel->setText(r.CancelCaption);
  SetDefaultButton(r.DefaultResult == kNo       ? ButtonNo
                   : r.DefaultResult == kCancel ? ButtonCancel
                                                : ButtonYes);
  resize(r.Width, kClientHeight);
  LoadPicture(r.Picture);
  return exec();
}

int TDialogForm::exec() {
  if (AnswerHook()) {
    FitHeight();
    LayoutButtons();
    const int answer = AnswerHook()(*this);
    setResult(answer);
    return answer;
  }
  if (QPushButton* b = DefaultButton()) b->setFocus();
  // Created with the selection window, which is hidden while a model window
  // runs; for the time of the question the dialog belongs to the window the
  // user sees on top (the transfer popup, or the model window).
  QWidget* home = parentWidget();
  QWidget* owner = DialogOwner(home);
  const bool borrowed = owner && owner != home && owner != this;
  const Qt::WindowFlags flags = windowFlags();
  // In front of an always-on-top owner only when in its layer too: a window
  // manager keeps every ordinary window below that layer.
  if (borrowed) setParent(owner, flags | (owner->windowFlags() & Qt::WindowStaysOnTopHint));
  const int answer = QDialog::exec();
  if (borrowed) setParent(home, flags);
  return answer;
}

void TDialogForm::reject() { done(kCancel); }

void TDialogForm::showEvent(QShowEvent* event) {
  FitHeight();
  LayoutButtons();
  if (QPushButton* b = DefaultButton()) b->setFocus();
  QDialog::showEvent(event);
}

void TDialogForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutButtons();
}

// A long translated question grows the dialog downwards; the text never
// moves over the picture, which keeps its place on the left.
void TDialogForm::FitHeight() {
  const int textWidth = width() - kTextLeft - kMargin;
  const int textHeight = Label1->heightForWidth(textWidth);
  const int buttonHeight = ButtonYes->sizeHint().height();
  const int needed = kTextTop + textHeight + kMargin + buttonHeight + kMargin;
  const int height = qMax(kClientHeight, needed);
  if (height != this->height()) resize(width(), height);
  Label1->setGeometry(kTextLeft, kTextTop, textWidth,
                      height - kTextTop - buttonHeight - 2 * kMargin);
}

// Visible buttons sit in one row at the bottom right, in the order Yes, No,
// Cancel.
void TDialogForm::LayoutButtons() {
  int right = width() - kMargin;
  for (QPushButton* b : {ButtonCancel, ButtonNo, ButtonYes}) {
    if (b->isHidden()) continue;
    const QSize s(qMax(80, b->sizeHint().width()), b->sizeHint().height());
    b->setGeometry(right - s.width(), height() - kMargin - s.height(), s.width(), s.height());
    right -= s.width() + kButtonGap;
  }
  const int textWidth = width() - kTextLeft - kMargin;
  Label1->setGeometry(kTextLeft, kTextTop, textWidth,
                      height() - kTextTop - ButtonYes->sizeHint().height() - 2 * kMargin);
}
