#pragma once
// The preparation ShowDiagnosis()/ShowSimulation() do before the modal run,
// on its own so that tests can show the windows without blocking.

class TFormDiag;
class TSimulationForm;

// Clears the value labels, puts the port into mwTemp and sets the four fields
// of device-table row `row`. False (window untouched) for a row that is none.
bool PrepareDiagnosis(TFormDiag& diag, int row);
// Sets the four fields of `row`. False for a row without simulation.
bool PrepareSimulation(TSimulationForm& form, int row);
