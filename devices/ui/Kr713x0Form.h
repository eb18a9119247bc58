#pragma once
// The KR71300 / KR71500 / KR71700 / KR71900 windows live in kr713x0/; this
// header makes them reachable from the library's include folder.
#include "kr713x0/Kr713x0Form.h"
