#pragma once
// The command line of vestrin-cli read into a plain struct: which subcommand,
// its options, its files and its KEY=VALUE list. Pure (no application object,
// no files, no environment), so it can be tested from a table and fuzzed.
#include <QString>
#include <QStringList>

enum class TCliCommand {
  None,    // no subcommand: only --help or --version make sense
  Models,  // models [--fields MODEL]
  Show,    // show FILE.dat [--json] [--compact] [--lang de|en|fr]
  Diff,    // diff A.dat B.dat [--json] [--compact] [--lang de|en|fr]
  Report,  // report FILE.dat ... [-o OUT.pdf | --out-dir DIR] [--lang] [--jobs N] [--combine]
  Set,     // set FILE.dat KEY=VALUE ... [-o OUT.dat] [--lang de|en|fr]
  New,     // new MODEL KEY=VALUE ... -o OUT.dat [--lang de|en|fr]
  Ports,   // ports
  Detect,  // detect [--port P] [--scan] [--json]
  Read,    // read [--port P] -o FILE.dat [--quiet]
  Write,   // write FILE.dat [--port P] [--no-verify] [--quiet]
};

// Why a command line cannot be followed. The text is given in the user's
// language by the caller (CliMessages), with Detail filled in.
enum class TCliUsageError {
  None,
  NoCommand,         // nothing but options that need a subcommand
  UnknownCommand,    // Detail: the word
  UnknownOption,     // Detail: the option as given
  MissingValue,      // Detail: the option
  UnexpectedValue,   // Detail: the option ("--json=1")
  UnknownLanguage,   // Detail: the value of --lang
  MissingFile,       // fewer files than the subcommand needs
  TooManyArguments,  // Detail: the first argument too many
  NotAssignment,     // Detail: an argument of set/new that is no KEY=VALUE
  MissingOutput,     // read without -o FILE.dat
  ScanWithPort,      // detect --scan and --port together
};

struct TCliArgs {
  TCliCommand Command = TCliCommand::None;
  bool Help = false;     // --help / -h: the help of Command (or the global one)
  bool Version = false;  // --version / -V
  bool Json = false;     // --json
  bool Compact = false;  // --compact: JSON on one line
  QString Language;      // "de_DE", "en_EN", "fr_FR" from --lang; empty: the user's language
  QString FieldsModel;   // models --fields MODEL, as given
  QStringList Files;        // new: the model as given
  QStringList Assignments;  // KEY=VALUE, in the given order
  QString ReportOut;        // report -o/--output FILE.pdf
  QString ReportOutDir;     // report --out-dir DIR
  QString ReportJobs;       // report --jobs N, as given (checked by the command)
  bool ReportCombine = false;  // report --combine
  QString Output;           // -o / --output
  QString Port;             // --port P (detect, read, write, diff --device)
  bool Scan = false;        // detect --scan
  bool Device = false;      // diff --device: the file against the connected device
  bool NoVerify = false;    // write --no-verify
  bool Quiet = false;       // --quiet: no progress line, no message on success
  TCliUsageError Error = TCliUsageError::None;
  QString ErrorDetail;
};

// Reads the arguments after the program name. --help anywhere wins over
// every error but an unknown subcommand, so "vestrin-cli show --help" always
// answers. "--" ends the options: what follows is a file.
TCliArgs ParseCliArgs(const QStringList& arguments);

// The language tag of a --lang value ("de", "EN", "fr_FR" ...); empty when it
// names none of the program's three languages.
QString LanguageTagFor(const QString& value);

// The language of messages from the environment's locale variables, in the
// order gettext reads them: LANGUAGE (a colon list; entries the program has no
// catalog for are passed over), then the first set of LC_ALL, LC_MESSAGES,
// LANG. "en_EN" when none names German, English or French.
QString MessageLanguage(const QString& language, const QString& lcAll, const QString& lcMessages,
                        const QString& lang);

// The subcommand's name ("show"), empty for None.
QString CliCommandName(TCliCommand command);
