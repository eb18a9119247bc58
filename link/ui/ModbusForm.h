#pragma once
#include <QDialog>

// Created once at start (see app/main/main.cpp) and kept until the end.
class TModbusForm : public QDialog {
  Q_OBJECT
 public:
  explicit TModbusForm(QWidget* parent = nullptr);
};
