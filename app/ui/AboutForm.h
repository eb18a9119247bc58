#pragma once
#include <QDialog>

// Created once at start (see app/main/main.cpp) and kept until the end.
class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent = nullptr);
};
