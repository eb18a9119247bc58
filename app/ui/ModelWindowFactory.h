#pragma once
// How the selection window obtains a model's configuration window. The table
// of the seven models and their window classes lives with the windows
// (devices/ui/ModelWindows.cpp); the program hands it to the selection window
// at start, and tests can hand in their own.
#include <QDialog>
#include <functional>

using ModelWindowFactory = std::function<QDialog*(int row, QWidget* parent)>;
