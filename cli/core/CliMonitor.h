#pragma once
// vestrin-cli monitor: the diagnosis window's polling without the window,
// recorded as the window records it (CsvRecorder.h), to a file or to
// standard output, until a count, a duration or Ctrl+C.
#include <QTextStream>

#include "CliArgs.h"

struct TCliEnvironment;

int RunMonitor(const TCliArgs& args, const TCliEnvironment& env, QTextStream& out,
               QTextStream& err);
