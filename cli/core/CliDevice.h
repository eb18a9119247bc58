#pragma once
// The subcommands that talk to a transmitter: ports, detect, read, write and
// diff --device. They run the device transfer (TransferSession.h) over the
// program's serial port on a local event loop; the caller provides the
// application object.
#include <QTextStream>

#include "CliArgs.h"

struct TCliEnvironment;

// Exit codes of the device commands, after those of CliCommands.h.
inline constexpr int kCliNoDevice = 4;     // no usable answer: nothing written
inline constexpr int kCliRefused = 5;      // refused before writing, or a device of another model
inline constexpr int kCliNotTaken = 6;     // written, but the device holds something else
inline constexpr int kCliPartWritten = 7;  // the write broke off: the device may hold part of it

int RunPorts(const TCliArgs& args, const TCliEnvironment& env, QTextStream& out, QTextStream& err);
int RunDetect(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
              QTextStream& out, QTextStream& err);
int RunRead(const TCliArgs& args, const TCliEnvironment& env, QTextStream& out, QTextStream& err);
int RunWrite(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
             QTextStream& out, QTextStream& err);
int RunDiffDevice(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
                  QTextStream& out, QTextStream& err);
