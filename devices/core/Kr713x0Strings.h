#pragma once
// Texts of the units kr71300, kr71500, kr71700 and kr71900 (one unit per
// model window; the report of each model uses the same unit).
#include "ResourceUnit.h"

ResourceUnit& Kr71300Strings();
ResourceUnit& Kr71500Strings();
ResourceUnit& Kr71700Strings();
ResourceUnit& Kr71900Strings();
