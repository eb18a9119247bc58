#pragma once
// `vestrin-cli report`: the configuration report of dataset files as PDF,
// the same page the model window exports. It draws with Qt's painting
// classes, so unlike the other subcommands it needs a QApplication (the
// offscreen platform does; no display).
#include <QTextStream>

#include "CliArgs.h"
#include "CliCommands.h"

// Runs the report subcommand. PDFs written are listed on `out`, one path a
// line; messages go to `err`. `progress`: draw a progress bar on `err` (only
// when it is a terminal).
int RunReport(const TCliArgs& args, const TCliEnvironment& env, QTextStream& out,
              QTextStream& err, bool progress);
