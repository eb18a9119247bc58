#pragma once
#include <QMainWindow>

// Created once at start (see app/main/main.cpp) and kept until the end.
class TCoreForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TCoreForm(QWidget* parent = nullptr);
};
