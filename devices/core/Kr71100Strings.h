#pragma once
// Texts of the universal-transmitter window (unit "kr71100"). The frame's
// texts (menus, buttons, file messages) are in FrameStrings.h.
#include "ResourceUnit.h"

ResourceUnit& Kr71100Strings();
