#include "PopupForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "Bitmaps.h"
#include "LinkStrings.h"
#include "ProgramState.h"  // kProgramTitle

namespace {
constexpr int kTickMs = 500;
// Ticks a transfer may take (five seconds, ten after SlowDown()).
constexpr int kTicks = 10;
// The bar's range while the clock runs it: a step per tick.
constexpr int kBarMax = kTicks;
// Its range once answers run it, fine enough for a sixth of a small rest.
constexpr int kStepBarMax = 1000;
// How long the OK picture shows after a success before the popup closes:
// long enough to be seen, short enough that the popup is gone within half a
// second of the transfer's end, timer slack and a busy machine included.
constexpr int kOkLookMs = 400;
constexpr int kPictureSize = 90;
}  // namespace

TPopupForm::TPopupForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  setObjectName("PopupForm");
  setWindowTitle(kProgramTitle);
  setModal(false);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setFixedSize(kPictureSize, kPictureSize);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setAttribute(Qt::WA_TranslucentBackground);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setMinimumSize(260, kPictureSize);
  Memo1->setFocusPolicy(Qt::NoFocus);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, kBarMax);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setStyleSheet(
      QStringLiteral("QProgressBar::chunk { background-color: rgb(232, 140, 41); }"));

  Button1 = new QPushButton(QStringLiteral("Abbrechen"), this);
  Button1->setObjectName("Button1");
  Button2 = new QPushButton(QStringLiteral("starten"), this);
  Button2->setObjectName("Button2");
  connect(Button1, &QPushButton::clicked, this, &TPopupForm::cancelOrClose);
  connect(Button2, &QPushButton::clicked, this, &TPopupForm::confirmStart);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(kTickMs);
  connect(Timer1, &QTimer::timeout, this, &TPopupForm::onTick);

  auto* top = new QHBoxLayout;
  top->addWidget(Image1, 0, Qt::AlignTop);
  top->addWidget(Memo1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button2);
  buttons->addWidget(Button1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(ProgressBar1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  home_ = parent;
  Button2->hide();
}

TPopupForm::~TPopupForm() {
  if (owner_) owner_->removeEventFilter(this);
}

void TPopupForm::SetLanguage(const QString& language) {
  language_ = language;
  PopupStrings().Translate(language_);
  Button1->setText(PopupStrings()["rsabbrechen"]);
  setWindowTitle(kProgramTitle);
}

void TPopupForm::TakeOwner(QWidget* owner) {
  QWidget* window = owner ? owner->window() : nullptr;
  if (!window || window == this || window == owner_) return;
  if (owner_) owner_->removeEventFilter(this);
  // Reparenting hides a widget; the caller shows it again.
  setParent(window, windowFlags());
  owner_ = window;
  owner_->installEventFilter(this);
}

void TPopupForm::Disown(QWidget* owner) {
  if (owner && owner->window() == owner_) ReturnHome();
}

void TPopupForm::ReturnHome() {
  if (!owner_) return;
  owner_->removeEventFilter(this);
  owner_ = nullptr;
  Timer1->stop();
  hide();
  // Back with the window that lives for the whole run, so that the model
  // window's end cannot take the popup with it.
  setParent(home_, windowFlags());
}

bool TPopupForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == owner_ && (event->type() == QEvent::Hide)) ReturnHome();
  return QDialog::eventFilter(watched, event);
}

void TPopupForm::SetOpen(bool open) {
  if (open_ == open) return;
  open_ = open;
  emit OpenChanged(open);
}

void TPopupForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  prepareForTransfer();
}

void TPopupForm::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  onHidden();
  SetOpen(false);
}

void TPopupForm::reject() {
  // Never hide behind the caller's back: closing is Button1's job, which
  // finishes the bar first.
  if (isVisible()) cancelOrClose();
}

void TPopupForm::prepareForTransfer() {
  PopupStrings().Translate(language_);
  finished_ = false;
  Button1->setText(PopupStrings()["rsabbrechen"]);
  setWindowTitle(kProgramTitle);
  QPalette pal = Memo1->palette();
  pal.setColor(QPalette::Base, palette().color(QPalette::Window));
  Memo1->setPalette(pal);
  ShowImage(QStringLiteral("IDB_USB"));
  Timer1->setInterval(kTickMs);
  ProgressBar1->setMaximum(kBarMax);
  ProgressBar1->setValue(0);
  ticks_ = 0;
  answered_ = 0;
  failing_ = false;
  if (mode_ == PopupMode::AwaitingStart) {
    Button2->setText(PopupStrings()["rsstarten"]);
    Button2->show();
    Timer1->stop();
  } else {
    Button2->hide();
    Button1->setText(PopupStrings()["rsabbrechen"]);
    Timer1->start();
  }
}

void TPopupForm::SetText(const QString& text) { Memo1->setPlainText(QStringLiteral("\n") + text); }

TransferFailure TransferFailureFromMatchState(TMatchState matchState) {
  switch (matchState) {
    case TMatchState::Matches:
      return TransferFailure::NoCommunication;
    case TMatchState::SpecialDevice:
      return TransferFailure::SpecialDevice;
    default:
      return TransferFailure::UnknownDevice;
  }
}

bool TPopupForm::Begin(const QString& text, bool askToStart, TransferFailure ifNeverEnds,
                       QWidget* owner) {
  const unsigned generation = ++generation_;
  TakeOwner(owner);
  // A popup still showing the last outcome (the OK picture's second, or a
  // failure not yet closed) starts afresh for this transfer; otherwise its
  // running timer would hide it under the new transfer's feet.
  const bool takeOver = isVisible();
  SetText(text);
  failure_ = ifNeverEnds;
  failureText_.clear();
  busy_ = true;
  SetOpen(true);
  // A transfer without the question leaves the mode as it is: after a
  // cancelled write, the next read ends without the OK picture.
  if (askToStart) mode_ = PopupMode::AwaitingStart;
  if (takeOver)
    prepareForTransfer();
  else
    show();
  raise();
  activateWindow();
  if (!askToStart) return true;
  // A popup that went away without a choice counts as cancelled, and so
  // does a wait that a newer transfer took over.
  while (mode_ == PopupMode::AwaitingStart && isVisible() && generation == generation_)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return generation == generation_ && mode_ == PopupMode::Running;
}

void TPopupForm::StepAnswered() {
  if (!busy_ || failing_) return;
  if (answered_ == 0) {
    // The same share of the bar on the finer scale.
    const int clockValue = ProgressBar1->value() * kStepBarMax / ProgressBar1->maximum();
    ProgressBar1->setMaximum(kStepBarMax);
    ProgressBar1->setValue(clockValue);
  }
  ++answered_;
  // 1 - (5/6)^answered of the bar: every answer moves it visibly, and it
  // never reaches the end before the transfer does.
  double rest = 1.0;
  for (int i = 0; i < answered_; ++i) rest *= 5.0 / 6.0;
  const int value = static_cast<int>(kStepBarMax * (1.0 - rest));
  ProgressBar1->setValue(std::min(std::max(value, ProgressBar1->value()), kStepBarMax - 1));
}

void TPopupForm::Succeed() {
  busy_ = false;
  SetOpen(false);
  // The outcome follows on the next turn of the event loop: the caller is
  // usually inside the master's answer handler.
  Timer1->start(0);
}

void TPopupForm::Fail(TransferFailure reason) {
  failure_ = reason;
  failureText_.clear();
  failing_ = true;
  // Still busy: the bar runs its last two ticks, then the text follows.
  ticks_ = kTicks - 2;
  ShowTicks();
}

void TPopupForm::Fail(const QString& text) {
  Fail(failure_);
  failureText_ = text;
}

void TPopupForm::Pause() {
  Timer1->stop();
  ticks_ = kTicks / 2;
  ShowTicks();
}

void TPopupForm::ShowTicks() { ProgressBar1->setValue(ticks_ * ProgressBar1->maximum() / kTicks); }

void TPopupForm::Resume() { Timer1->start(); }

void TPopupForm::SlowDown() { Timer1->setInterval(1000); }

void TPopupForm::onHidden() { Button2->hide(); }

void TPopupForm::confirmStart() {
  if (mode_ == PopupMode::AwaitingStart) mode_ = PopupMode::Running;
  Button2->hide();
  Timer1->start();
}

void TPopupForm::cancelOrClose() {
  if (mode_ == PopupMode::AwaitingStart) mode_ = PopupMode::Cancelled;
  SetOpen(false);
  Button2->hide();
  ProgressBar1->setValue(ProgressBar1->maximum());
  QCoreApplication::processEvents();
  busy_ = false;
  Timer1->start();
  onTick();
}

void TPopupForm::onTick() {
  if (finished_) {
    Timer1->stop();
    hide();
  } else if (!busy_) {
    // Success (or a cancel): the bar completes, a short look at the result,
    // then close.
    ProgressBar1->setValue(ProgressBar1->maximum());
    Timer1->setInterval(100);
    if (mode_ != PopupMode::Cancelled) {
      ShowImage(QStringLiteral("IDB_OKUSB"));
      Timer1->setInterval(kOkLookMs);
    }
    offerClose();
    emit Finished(true);
  } else if (ticks_ < kTicks) {
    ++ticks_;
    // Answers run the bar once they come; before that, and after a failure,
    // the clock does.
    if (answered_ == 0 || failing_) ShowTicks();
  } else {
    // Still busy when the time is up: the transfer failed or never answered.
    Timer1->stop();
    ProgressBar1->setValue(ProgressBar1->maximum());
    ShowImage(QStringLiteral("IDB_NOUSB"));
    Memo1->appendPlainText(OutcomeText());
    offerClose();
    SetOpen(false);
    emit Finished(false);
  }
}

void TPopupForm::offerClose() {
  Button1->setText(PopupStrings()["rsschlieen"]);
  finished_ = true;
}

QString TPopupForm::OutcomeText() const {
  if (!failureText_.isEmpty()) return failureText_;
  switch (failure_) {
    case TransferFailure::NoCommunication:
      return PopupStrings()["rskommunikationsfehler"];
    case TransferFailure::SpecialDevice:
      return FormatCatalogText(PopupStrings()["rssondergeraetewerdenn"],
                               {QString::fromLatin1(kProgramTitle)});
    case TransferFailure::UnknownDevice:
      break;
  }
  return FormatCatalogText(PopupStrings()["rsunbekanntesgeraetbit"],
                           {QStringLiteral("\r"), QStringLiteral("\n")});
}

void TPopupForm::ShowImage(const QString& name) {
  imageName_ = name;
  Image1->setPixmap(LoadBitmap(name, QSize(kPictureSize, kPictureSize), devicePixelRatioF()));
}
