#pragma once
#include <QDialog>

// Created once at start (see app/main/main.cpp) and kept until the end.
class TDialogForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDialogForm(QWidget* parent = nullptr);
};
