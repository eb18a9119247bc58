#pragma once
// Resource strings of the teach-in window (unit "teachin"), German ASCII
// sources; catalogs resources/i18n/<lang>/teachin.po.

#include "ResourceUnit.h"

ResourceUnit& TeachInStrings();
