/*
 * Turns the words of a command line into a filled TCliArgs, without acting on them. ParseCliArgs
 * makes one pass over the words: the first plain word selects a row of the command table, and that
 * row then decides which options are accepted. Once the pass is done, the same row gives the
 * limits for the number of files. Errors go through Fail, which keeps the first one and lets the
 * pass run on, so that a later --help is still seen. The language helpers map locale names to the
 * three tags the program knows.
 */
#include "CliArgs.h"

#include <array>
#include <optional>

namespace {

// What one subcommand accepts. MinFiles and MaxFiles are inclusive. Where TakesEdits is set,
// MaxFiles is also the place where the positional words are split into files and assignments.
struct TCommandShape {
  TCliCommand Command;
  const char* Name;
  int MinFiles;
  int MaxFiles;
  bool TakesJson;    // --json, --compact
  bool TakesLang;    // --lang
  bool TakesFields;  // --fields
  bool TakesEdits = false;  // KEY=VALUE after the files, -o / --output
  bool TalksToDevice = false;  // --port, --quiet
};

// The flags are positional and the trailing ones default to false, so a new flag belongs at the
// end of the struct. 1 << 30 stands for "no practical limit". The 1 to 2 files of diff are
// narrowed in ParseCliArgs, depending on --device.
constexpr std::array<TCommandShape, 10> kCommands{{
    {TCliCommand::Models, "models", 0, 0, false, true, true},
    {TCliCommand::Show, "show", 1, 1 << 30, true, true, false},
    {TCliCommand::Diff, "diff", 1, 2, true, true, false, false, true},
    {TCliCommand::Report, "report", 1, 1 << 30, false, true, false},
    {TCliCommand::Set, "set", 1, 1, false, true, false, true},
    {TCliCommand::New, "new", 1, 1, false, true, false, true},
    {TCliCommand::Ports, "ports", 0, 0, false, false, false},
    {TCliCommand::Detect, "detect", 0, 0, true, false, false, false, true},
    {TCliCommand::Read, "read", 0, 0, false, false, false, false, true},
    {TCliCommand::Write, "write", 1, 1, false, true, false, false, true},
}};

// TCliCommand::None has no row and gives nullptr, so the result has to be tested.
const TCommandShape* ShapeFor(TCliCommand command) {
  for (const TCommandShape& s : kCommands)
    if (s.Command == command) return &s;
  return nullptr;
}

// Only records the error and does not stop the caller; parsing goes on with the next word.
void Fail(TCliArgs& args, TCliUsageError error, const QString& detail = {}) {
  // The first error is the one the user gets to see.
  if (args.Error != TCliUsageError::None) return;
  args.Error = error;
  args.ErrorDetail = detail;
}

}  // namespace

QString CliCommandName(TCliCommand command) {
  const TCommandShape* s = ShapeFor(command);
  return s ? QString::fromLatin1(s->Name) : QString();
}

QString LanguageTagFor(const QString& value) {
  // Lower-casing makes "EN" work like "en". The length test below also guards value[2]: "deutsch"
  // fails because its third character is 'u', and "de_" fails because it is shorter than five.
  const QString prefix = value.left(2).toLower();
  // "de", "de_DE", "de-AT", "de_CH.UTF-8": the two letters decide, nothing
  // longer than a locale name is taken for one.
  if (value.size() != 2 && (value.size() < 5 || (value[2] != '_' && value[2] != '-'))) return {};
  if (prefix == QLatin1String("de")) return QStringLiteral("de_DE");
  if (prefix == QLatin1String("en")) return QStringLiteral("en_EN");
  if (prefix == QLatin1String("fr")) return QStringLiteral("fr_FR");
  return {};
}

QString MessageLanguage(const QString& language, const QString& lcAll, const QString& lcMessages,
                        const QString& lang) {
  // A list is searched to its end: "es:fr:de" passes over "es" and gives "fr_FR".
  for (const QString& entry : language.split(':', Qt::SkipEmptyParts)) {
    const QString tag = LanguageTagFor(entry);
    if (!tag.isEmpty()) return tag;
  }
  // Here the first variable that is set decides, even if its language is unknown: with LC_ALL "C"
  // and LANG "de_DE" the answer is "en_EN", and LANG is not looked at.
  for (const QString* locale : {&lcAll, &lcMessages, &lang}) {
    if (locale->isEmpty()) continue;
    const QString tag = LanguageTagFor(*locale);
    return tag.isEmpty() ? QStringLiteral("en_EN") : tag;
  }
  return QStringLiteral("en_EN");
}

TCliArgs ParseCliArgs(const QStringList& arguments) {
  TCliArgs args;
  const TCommandShape* shape = nullptr;
  bool optionsEnded = false;
  QStringList positional;

  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    // A lone "-" counts as a plain word, hence the size test.
    const bool isOption = !optionsEnded && arg.startsWith('-') && arg.size() > 1;
    if (!isOption) {
      // After "--" a word is no longer tried as a subcommand. If none was found before, the line
      // ends as NoCommand.
      if (!shape && !optionsEnded) {
        for (const TCommandShape& s : kCommands)
          if (arg == QLatin1String(s.Name)) shape = &s;
        if (!shape) {
          // Nothing else can be understood without knowing the subcommand.
          args.Error = TCliUsageError::UnknownCommand;
          args.ErrorDetail = arg;
          // An unknown subcommand beats a --help that came before it.
          args.Help = false;
          return args;
        }
        args.Command = shape->Command;
        continue;
      }
      positional << arg;
      continue;
    }
    if (arg == QLatin1String("--")) {
      optionsEnded = true;
      continue;
    }
    // "--name=value" or "--name value".
    QString name = arg;
    QString inlineValue;
    bool hasInline = false;
    if (arg.startsWith(QLatin1String("--"))) {
      // Cut at the first '=', so "--output=a=b" has the value "a=b". Short options are not split:
      // "-o=x" stays whole and ends as an unknown option.
      const qsizetype eq = arg.indexOf('=');
      if (eq > 0) {
        name = arg.left(eq);
        inlineValue = arg.mid(eq + 1);
        hasInline = true;
      }
    }
    // The target is set even after an error, so "--help=1" still shows the help.
    auto flag = [&](bool& target) {
      if (hasInline) Fail(args, TCliUsageError::UnexpectedValue, name);
      target = true;
    };
    // Moves `i` past a value taken from the next word, so the loop does not read it again. A value
    // that begins with '-' has to be given inline, as in "--port=-x".
    auto value = [&]() -> std::optional<QString> {
      if (hasInline) return inlineValue;
      // An option is never taken for a value: "--fields --help" is a
      // missing value followed by --help.
      if (i + 1 < arguments.size() &&
          !(arguments[i + 1].startsWith('-') && arguments[i + 1].size() > 1))
        return arguments[++i];
      Fail(args, TCliUsageError::MissingValue, name);
      return std::nullopt;
    };

    // Help and version need no subcommand. The other options test `shape`, so they are accepted
    // only after the subcommand: "--json show a.dat" fails with UnknownOption.
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
      flag(args.Help);
    } else if (name == QLatin1String("--version") || name == QLatin1String("-V")) {
      flag(args.Version);
    } else if ((name == QLatin1String("--json") || name == QLatin1String("--compact")) && shape &&
               shape->TakesJson) {
      flag(name == QLatin1String("--json") ? args.Json : args.Compact);
    } else if (name == QLatin1String("--lang") && shape && shape->TakesLang) {
      if (const auto v = value()) {
        args.Language = LanguageTagFor(*v);
        if (args.Language.isEmpty()) Fail(args, TCliUsageError::UnknownLanguage, *v);
      }
    } else if (name == QLatin1String("--fields") && shape && shape->TakesFields) {
      if (const auto v = value()) args.FieldsModel = *v;
    } else if (shape && shape->Command == TCliCommand::Report &&
               (name == QLatin1String("-o") || name == QLatin1String("--output") ||
                name == QLatin1String("--out-dir") || name == QLatin1String("--jobs"))) {
      // The conditional picks the field to assign to, not a value; -o and --output end in
      // ReportOut.
      if (const auto v = value())
        (name == QLatin1String("--out-dir") ? args.ReportOutDir
         : name == QLatin1String("--jobs")  ? args.ReportJobs
                                            : args.ReportOut) = *v;
    } else if (name == QLatin1String("--combine") && shape &&
               shape->Command == TCliCommand::Report) {
      flag(args.ReportCombine);
    } else if (name == QLatin1String("--port") && shape && shape->TalksToDevice) {
      if (const auto v = value()) args.Port = *v;
    } else if (name == QLatin1String("--quiet") && shape && shape->TalksToDevice) {
      flag(args.Quiet);
    } else if (name == QLatin1String("--scan") && shape && shape->Command == TCliCommand::Detect) {
      flag(args.Scan);
    } else if (name == QLatin1String("--device") && shape && shape->Command == TCliCommand::Diff) {
      flag(args.Device);
    } else if (name == QLatin1String("--no-verify") && shape &&
               shape->Command == TCliCommand::Write) {
      flag(args.NoVerify);
    } else if ((name == QLatin1String("-o") || name == QLatin1String("--output")) && shape &&
               (shape->TakesEdits || shape->Command == TCliCommand::Read)) {
      if (const auto v = value()) args.Output = *v;
    } else {
      // An option that belongs to another subcommand ends here as well, for example --json after
      // "ports".
      Fail(args, TCliUsageError::UnknownOption, name);
    }
  }

  // Has to come before the error test, or a mistake elsewhere on the line would hide the help.
  if (args.Help || args.Version) {
    // Answered whatever else the line holds.
    args.Error = TCliUsageError::None;
    args.ErrorDetail.clear();
    return args;
  }
  if (args.Error != TCliUsageError::None) return args;
  if (!shape) {
    Fail(args, TCliUsageError::NoCommand);
    return args;
  }
  if (shape->TakesEdits) {
    // What follows the file (or the model) are the changes, in their order.
    for (const QString& a : positional.mid(shape->MaxFiles)) {
      // '=' at position 0 means an empty key and is refused; "KEY=" passes with an empty value.
      if (a.indexOf('=') <= 0) Fail(args, TCliUsageError::NotAssignment, a);
      args.Assignments << a;
    }
    positional = positional.mid(0, shape->MaxFiles);
  }
  // diff compares two files, or one file and the device.
  const int minFiles = shape->Command == TCliCommand::Diff && !args.Device ? 2 : shape->MinFiles;
  const int maxFiles = shape->Command == TCliCommand::Diff && args.Device ? 1 : shape->MaxFiles;
  // --port is accepted during the pass because --device may come after it; only now is it known
  // whether a device takes part.
  if (!args.Port.isEmpty() && shape->Command == TCliCommand::Diff && !args.Device)
    Fail(args, TCliUsageError::UnknownOption, QStringLiteral("--port"));
  if (positional.size() < minFiles) {
    Fail(args, TCliUsageError::MissingFile);
  } else if (positional.size() > maxFiles) {
    // With "diff a b c" the limit is 2, so positional[2], "c", is named.
    Fail(args, TCliUsageError::TooManyArguments, positional[maxFiles]);
  }
  if (shape->Command == TCliCommand::Read && args.Output.isEmpty() &&
      args.Error == TCliUsageError::None)
    Fail(args, TCliUsageError::MissingOutput);
  if (shape->Command == TCliCommand::Detect && args.Scan && !args.Port.isEmpty())
    Fail(args, TCliUsageError::ScanWithPort);
  args.Files = positional.mid(0, maxFiles);
  return args;
}
