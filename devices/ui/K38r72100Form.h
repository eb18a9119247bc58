#pragma once
// The K38R72100 window, for the model-window table.
#include "k38r72100/K38r72100Form.h"
