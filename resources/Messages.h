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

// Widens `box` so that its title bar can show the whole title; every box of
// the program goes through it before it shows.
void KeepTitleWhole(QMessageBox& box);

// The window a box asked on behalf of `wanted` belongs to. A box must be
// above every window the user would otherwise see on top of it: while an
// always-on-top window (the transfer popup) shows, the box belongs to that
// window, so that it stands above it and can be answered. A hidden `wanted`
// (the selection window while a model window runs) gives way to the window
// the user is working in.
QWidget* DialogOwner(QWidget* wanted);

// While set, ShowMessage calls the hook instead of showing a box.
using MessageHook = std::function<void(const QString& text, QMessageBox::Icon icon)>;
void SetMessageHook(MessageHook hook);
