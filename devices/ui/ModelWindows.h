#pragma once
#include <QDialog>

class IWindowServices;
class TDeviceSession;

// Creates the configuration window of model-table row 0..6 on `session`, with
// the program's `services` (the one table of model -> window class); nullptr
// for a row that is none.
QDialog* CreateModelWindow(int row, TDeviceSession& session, IWindowServices& services,
                           QWidget* parent);
