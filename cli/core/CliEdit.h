#pragma once
// vestrin-cli set and new: dataset files changed by field key, with the
// window's rules, and written as the window saves them.
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

#include "CliArgs.h"
#include "CliCommands.h"
#include "DeviceRecord.h"

// The record a fresh window of the model holds after opening the file: the
// file's settings, the window's own identity (a window that opens a file
// keeps the serial number and firmware it has, a fresh one has none).
// Empty when the file cannot be used (`dataset` says why).
std::optional<TDeviceRecord> RecordForEdit(const TOpenedDataset& dataset);

// Applies KEY=VALUE in the given order to `record` (a later change sees
// what an earlier one did, as in the window). Returns the refusals, one
// message each, naming the key and what is allowed; empty when all passed.
QStringList ApplyAssignments(int row, TDeviceRecord& record, const QStringList& assignments,
                             const QString& language);

int RunSet(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
           QTextStream& out, QTextStream& err);
int RunNew(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
           QTextStream& out, QTextStream& err);

// --help of set and new.
QString CliEditHelp(TCliCommand command);
