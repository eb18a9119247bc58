#pragma once
// Entry points through which the program opens the service tools for a model
// window. Both run modally for the model of the session's SelectedDevice and
// take the Modbus completion handler while they are open; the caller installs
// its own handler again after they return.

class IWindowServices;
class QWidget;
class TDeviceSession;
class TFormDiag;
class TSimulationForm;

// Shows the program's diagnosis window for the selected model.
void ShowDiagnosis(TFormDiag& diag, QWidget* parent);

// Creates the simulation window for the selected model, runs it modally and
// frees it. Does nothing for a model without simulation (K38R71400).
void ShowSimulation(TDeviceSession& session, IWindowServices& services, QWidget* parent);

// The preparation ShowDiagnosis()/ShowSimulation() do before the modal run,
// on its own so that tests can show the windows without blocking.
// Clears the value labels, puts the port into mwTemp and sets the four fields
// of device-table row `row`. False (window untouched) for a row that is none.
bool PrepareDiagnosis(TFormDiag& diag, int row);
// Sets the four fields of `row`. False for a row without simulation.
bool PrepareSimulation(TSimulationForm& form, int row);
