#pragma once
// The K38R71400 window lives in k38r71400/; this header makes it reachable
// from the library's include folder.
#include "k38r71400/K38r71400Form.h"
