#pragma once
// What the subcommands of vestrin-cli do, writing data to `out` and messages
// to `err`; main() only supplies the arguments, the environment's language
// and the two streams.
#include <QString>
#include <QTextStream>
#include <vector>

#include "CliArgs.h"
#include "CliDataset.h"
#include "ConfigFields.h"
#include "OrderedJson.h"

// Exit codes (documented in --help and the manual page).
inline constexpr int kCliOk = 0;         // done; diff: the files are equal
inline constexpr int kCliDifferent = 1;  // diff: the files differ
inline constexpr int kCliError = 2;      // bad usage, or a file that cannot be used
inline constexpr int kCliSkipped = 3;    // show, report: some files could not be read and were left out

struct TCliEnvironment {
  QString MessageLanguage = QStringLiteral("en_EN");  // of the messages on `err`
  QString Program = QStringLiteral("vestrin-cli");    // as messages name it
  QString Version;                                    // --version
  bool ErrIsTerminal = false;  // `err` is a terminal: the device commands show progress there
};

int RunCli(const TCliArgs& args, const TCliEnvironment& env, QTextStream& out, QTextStream& err);

// The fields in which A and B differ: "label: text in A -> text in B"
// lines, or with --json an array of {key, label, a, b}.
void PrintDifferences(const std::vector<TFieldDifference>& differences, const TCliArgs& args,
                      QTextStream& out);

// --help of a subcommand (None: the program's).
QString CliHelp(TCliCommand command);

// The message for a command line that cannot be followed, in `language`,
// ending with a pointer to the right --help.
QString UsageErrorText(const TCliArgs& args, const QString& language, const QString& program);
// Why a dataset cannot be used, naming the file: "a.dat: File is corrupt!".
QString OpenFailureText(const TOpenedDataset& dataset, const QString& language);

// The object `show --json` prints (keys documented in docs/user-guide.md).
TJsonObject ShowObject(const TOpenedDataset& dataset, const TConfigDescription& description);
// A field's raw value as JSON: numbers for codes and numbers, a string for a
// text, null for none.
QJsonValue JsonValueOf(const QVariant& value);

