#pragma once
// How the selection window obtains a model's configuration window. The table
// of the seven models and their window classes lives with the windows
// (devices/ui/ModelWindows.cpp); the program hands it to the selection window
// at start, and tests can hand in their own.
//
// The selection window calls it with parent nullptr: the model window is a
// top-level window of its own (with a task-bar entry) while the selection
// window is hidden. The selection window moves it to its own position, runs
// it with exec() and deletes it afterwards; the factory returns nullptr for a
// row it cannot serve.
#include <QDialog>
#include <functional>

using ModelWindowFactory = std::function<QDialog*(int row, QWidget* parent)>;
