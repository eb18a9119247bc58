#pragma once
// Entry points through which the program opens the service tools for a model
// window. Both run modally for the model of the session's SelectedDevice and
// take the Modbus completion handler while they are open; the caller installs
// its own handler again after they return.

class IWindowServices;
class QWidget;
class TDeviceSession;
class TFormDiag;

// Shows the program's diagnosis window for the selected model.
void ShowDiagnosis(TFormDiag& diag, QWidget* parent);

// Creates the simulation window for the selected model, runs it modally and
// frees it. Does nothing for a model without simulation (K38R71400).
void ShowSimulation(TDeviceSession& session, IWindowServices& services, QWidget* parent);
