#pragma once
// Resource strings of the application shell: the selection window (`main`,
// also the captions of the communication window) and the About window
// (`about`). The help pages' unit (`help`) lives with them in Help.h.
#include "ResourceUnit.h"

ResourceUnit& MainStrings();
ResourceUnit& AboutStrings();
