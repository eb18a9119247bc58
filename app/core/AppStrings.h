#pragma once
// Resource strings of the application shell: the selection window (`main`,
// also the captions of the communication window), the About window (`about`)
// and the help pages (`help`).
#include "ResourceUnit.h"

ResourceUnit& MainStrings();
ResourceUnit& AboutStrings();
ResourceUnit& HelpStrings();
