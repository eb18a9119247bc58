#include "Tools.h"

// Filled in together with the windows.
void ShowDiagnosis(QWidget*) {}
void ShowSimulation(QWidget*) {}
