#pragma once
#include <QDialog>

// Created once at start (see app/main/main.cpp) and kept until the end.
class TPopupForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPopupForm(QWidget* parent = nullptr);
};
