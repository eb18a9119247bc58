#pragma once
// Pictures of the simulation window's speed buttons, drawn in code: a power
// sign for "off", the unit with an arrow into the device for the inputs, out
// of it for the outputs, and the ramp's trapezoid.
#include <QIcon>

#include "SimTables.h"

QIcon SimButtonIcon(TSimButton button);
