#include "Messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>

namespace {
MessageHook& Hook() {
  static MessageHook hook;
  return hook;
}

// A box owned by an always-on-top window joins its layer: a window manager
// keeps every ordinary window below that layer, owner or not.
void KeepInFrontOf(QWidget& box, const QWidget* owner) {
  if (owner && (owner->windowFlags() & Qt::WindowStaysOnTopHint))
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace

void KeepTitleWhole(QMessageBox& box) {
  // A short text makes a narrow box, and the window manager then cuts the
  // title ("VE...RIN"). The box takes its width from its layout, so a spacer
  // as wide as the title and the title bar's icon and buttons holds it open.
  constexpr int kTitleBarExtras = 150;
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

void SetMessageHook(MessageHook hook) { Hook() = std::move(hook); }

QWidget* DialogOwner(QWidget* wanted) {
  const auto usable = [](const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); };
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!usable(w) || !(w->windowFlags() & Qt::WindowStaysOnTopHint)) continue;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) continue;
    return w;
  }
  QWidget* window = wanted ? wanted->window() : nullptr;
  if (usable(window)) return window;
  if (QWidget* modal = QApplication::activeModalWidget(); usable(modal)) return modal;
  if (QWidget* active = QApplication::activeWindow(); usable(active)) return active;
  return wanted;
}

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
  if (Hook()) {
    Hook()(text, icon);
    return;
  }
  QWidget* owner = DialogOwner(parent);
  QMessageBox box(icon, "VESTRIN", text, QMessageBox::Ok, owner);
  KeepInFrontOf(box, owner);
  KeepTitleWhole(box);
  box.exec();
}

void ShowTitledMessage(QWidget* parent, const QString& title, const QString& text,
                       QMessageBox::Icon icon) {
  if (Hook()) {
    Hook()(text, icon);
    return;
  }
  QWidget* owner = DialogOwner(parent);
  QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
  KeepInFrontOf(box, owner);
  KeepTitleWhole(box);
  box.exec();
}
