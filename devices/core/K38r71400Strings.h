#pragma once
// Texts of the K38R71400 window (unit "k38r71400"); the frame's texts are in
// FrameStrings.h.
#include "ResourceUnit.h"

ResourceUnit& K38r71400Strings();
