#pragma once
#include <QDialog>

// Creates the configuration window of device-table row 0..6 (the one table of
// model -> window class). Rows whose window does not exist yet get an empty
// placeholder window.
QDialog* CreateModelWindow(int row, QWidget* parent);
