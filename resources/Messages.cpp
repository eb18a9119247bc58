#include "Messages.h"

namespace {
MessageHook& Hook() {
  static MessageHook hook;
  return hook;
}
}  // namespace

void SetMessageHook(MessageHook hook) { Hook() = std::move(hook); }

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
  if (Hook()) {
    Hook()(text, icon);
    return;
  }
  QMessageBox box(icon, "VESTRIN", text, QMessageBox::Ok, parent);
  box.exec();
}

void ShowTitledMessage(QWidget* parent, const QString& title, const QString& text,
                       QMessageBox::Icon icon) {
  if (Hook()) {
    Hook()(text, icon);
    return;
  }
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  box.exec();
}
