#pragma once
#include <QWidget>

// Created once at start (see app/main/main.cpp) and kept until the end.
class TPDFExportForm : public QWidget {
  Q_OBJECT
 public:
  explicit TPDFExportForm(QWidget* parent = nullptr);
};
