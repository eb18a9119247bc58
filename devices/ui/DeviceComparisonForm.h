#pragma once
// "Mit Gerät vergleichen ...": the fields in which the model window and the
// device differ, as a table of label, the window's value and the device's,
// or "Keine Unterschiede". It only shows: neither the window nor the device
// changes. The model window creates it once the device was read.

#include <QDialog>
#include <vector>

#include "WriteCheck.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TDeviceComparisonForm : public QDialog {
  Q_OBJECT
 public:
  // `differences` as DeviceDifferences gives them; texts of the frame's unit
  // in its current language.
  TDeviceComparisonForm(const std::vector<TFieldMismatch>& differences, QWidget* parent);

  QTableWidget* differenceTable = nullptr;  // hidden when there is none
  QLabel* noDifferencesLabel = nullptr;     // "Keine Unterschiede"
  QPushButton* closeButton = nullptr;       // "Schließen"
};
