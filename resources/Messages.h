#pragma once
// Message boxes of the program. Tests replace the box with a recorder so that
// no modal window blocks a headless run.
#include <QMessageBox>
#include <QString>
#include <functional>

// Shows `text` in a modal message box titled "VESTRIN".
void ShowMessage(QWidget* parent, const QString& text,
                 QMessageBox::Icon icon = QMessageBox::Information);
// The same with a title of its own (a tool naming itself); the hook below
// receives it like any other message.
void ShowTitledMessage(QWidget* parent, const QString& title, const QString& text,
                       QMessageBox::Icon icon = QMessageBox::Information);

// While set, ShowMessage calls the hook instead of showing a box.
using MessageHook = std::function<void(const QString& text, QMessageBox::Icon icon)>;
void SetMessageHook(MessageHook hook);
