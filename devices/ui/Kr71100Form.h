#pragma once
// The KR71100 window lives in kr71100/; this header makes it reachable from
// the library's include folder.
#include "kr71100/Kr71100Form.h"
