#pragma once
// The program's command line: --help, --version and at most one dataset file,
// which opens in its model window as "Datei -> Öffnen ..." would open it.
#include <QString>
#include <QStringList>

struct TCommandLine {
  enum class TAction {
    Run,    // start the windows (and open DatasetFile, if any)
    Print,  // write Text to standard output and end with 0
    Fail,   // write Text to standard error and end with kUsageExitCode
  };
  TAction Action = TAction::Run;
  QString Text;
  QString DatasetFile;  // absolute path; empty when none was given
};

// Exit code for a command line the program cannot follow (as vestrin-sim).
inline constexpr int kUsageExitCode = 2;

// Reads `arguments` (the program path first). The help text needs an
// application object (it names the program as started); without one it is
// left empty.
TCommandLine ParseCommandLine(const QStringList& arguments);

// Whether `arguments` start the windows. Help, version and a command line
// the program cannot follow only print, so they are answered before the
// window system starts and work without a display (over ssh, in scripts, in
// a package check). Needs no application object; Qt's own options
// (-platform NAME, -style NAME, ...) may still be among `arguments`.
bool StartsWindows(const QStringList& arguments);
