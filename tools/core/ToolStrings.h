#pragma once
// Resource strings of the diagnosis ("diag") and simulation ("simulation")
// units, German ASCII sources; catalogs resources/i18n/<lang>/diag.po and
// simulation.po.

#include "ResourceUnit.h"

ResourceUnit& DiagStrings();
ResourceUnit& SimulationStrings();
