#pragma once
// Entry points through which the model windows open the service tools.
// Both run modally for the model of State().SelectedDevice and take the
// Modbus completion handler while they are open; the caller installs its own
// handler again after they return.

class QWidget;

// Shows the shared diagnosis window (Forms().FormDiag) for the selected model.
void ShowDiagnosis(QWidget* parent);

// Creates the simulation window for the selected model, runs it modally and
// frees it. Does nothing for a model without simulation (K38R71400).
void ShowSimulation(QWidget* parent);
