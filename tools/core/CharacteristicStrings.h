#pragma once
// Resource strings of the characteristic editor (unit "kennlinie"), German
// ASCII sources; catalogs resources/i18n/<lang>/kennlinie.po.

#include "ResourceUnit.h"

ResourceUnit& CharacteristicStrings();
