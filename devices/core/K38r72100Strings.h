#pragma once
// Texts of the K38R72100 window (unit "k38r72100"). The frame's texts are in
// FrameStrings.h.
#include "ResourceUnit.h"

ResourceUnit& K38r72100Strings();
