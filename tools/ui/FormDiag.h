#pragma once
#include <QDialog>

// Created once at start (see app/main/main.cpp) and kept until the end.
class TFormDiag : public QDialog {
  Q_OBJECT
 public:
  explicit TFormDiag(QWidget* parent = nullptr);
};
