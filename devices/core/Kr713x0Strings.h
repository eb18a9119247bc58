#pragma once
// Texts of the temperature-transmitter window (unit "kr713x0"), shared by the
// four models of the family. The frame's texts are in FrameStrings.h.
#include "ResourceUnit.h"

ResourceUnit& Kr713x0Strings();
