/*
 * Carries out a parsed command line and returns the exit code. RunCli deals with usage errors,
 * help and version first, then calls the function of the subcommand. The models, show and diff
 * functions here share one path: a record is described as a list of labelled fields, and that list
 * is printed as text lines or JSON. Results go to `out` in the language of --lang, messages go to
 * `err` in the language of the environment, so the two must not be mixed up when a text is added.
 */
#include "CliCommands.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "CliDevice.h"
#include "CliEdit.h"
#include "CliStrings.h"
#include "ModelTable.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"

namespace {

// Passed to each DescribeConfig call below, so both sides of a diff are described under the same
// setting.
constexpr int kCelsius = 0;

// Compares lower-case prefixes, as in the tags LanguageTagFor returns. Whatever is neither "de"
// nor "fr" gets the English text, an empty language included.
QString ModelDescription(const TModelDescriptor& model, const QString& language) {
  const QString prefix = language.left(2);
  if (prefix == QLatin1String("de")) return QString::fromUtf8(model.TextDe);
  if (prefix == QLatin1String("fr")) return QString::fromUtf8(model.TextFr);
  return QString::fromUtf8(model.TextEn);
}

// Joined in table order for the message about an unknown model, so the user sees which names would
// have worked.
QString ModelNames() {
  QStringList names;
  for (const TModelDescriptor& m : ModelTable()) names << ModelName(m);
  return names.join(QStringLiteral(", "));
}

// Lets a reader of the JSON tell a missing entry by null instead of having to test for empty text.
QJsonValue TextOrNull(const QString& text) {
  return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// A field without text prints as "Label:" with no blank at the end of the line.
QString Line(const QString& label, const QString& text) {
  return text.isEmpty() ? label + ':' : label + QStringLiteral(": ") + text;
}

// Opens a dataset, or says on `err` why not.
bool Open(const QString& path, const TCliEnvironment& env, QTextStream& err,
          TOpenedDataset* dataset) {
  *dataset = OpenDataset(path);
  // `*dataset` has been overwritten by now even if opening failed, so callers go by the return
  // value and use the record only after true.
  if (dataset->Failure == TOpenFailure::None) return true;
  err << env.Program << ": " << OpenFailureText(*dataset, env.MessageLanguage) << '\n';
  return false;
}

// The third column of "models --fields". An empty result means that the field cannot be edited or
// that no limits can be stated; the line then ends with its tab, so the number of columns stays
// the same.
QString AllowedText(const TConfigField& field, const QString& language) {
  if (!field.Editable) return {};
  switch (field.Kind) {
    case TFieldKind::Choice:
      return field.Choices.join(QStringLiteral(" | "));
    case TFieldKind::Number:
      // Both limits are needed: 0 and 100 print as "0 ... 100", while a field with only one of
      // them prints nothing.
      if (field.Min && field.Max)
        return QStringLiteral("%1 ... %2")
            .arg(QString::number(*field.Min), QString::number(*field.Max));
      return {};
    case TFieldKind::Text:
      return CliText("rstextbis", language).arg(field.MaxLength);
    case TFieldKind::Fixed:
      return {};
  }
  // Reached only with a value outside the enumeration. The switch has no default, so compilers can
  // warn when a new kind is not handled.
  return {};
}

// Has two outputs: the fields of one model when --fields was given, otherwise one line for each
// model.
int RunModels(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
              QTextStream& out, QTextStream& err) {
  if (!args.FieldsModel.isEmpty()) {
    const TModelDescriptor* model = ModelByName(args.FieldsModel);
    if (!model) {
      // Both texts go into one arg() call. Chained calls would treat a "%2" typed by the user as a
      // place marker and put the model names there.
      err << env.Program << ": "
          << CliText("rsunbekanntesmodell", env.MessageLanguage).arg(args.FieldsModel, ModelNames())
          << '\n';
      return kCliError;
    }
    // No file is involved: the fields are those of the default record of the model.
    const TConfigDescription d =
        DescribeConfig(model->Row, DefaultRecord(model->Row), language, kCelsius);
    for (const TConfigField& f : d.Fields)
      out << f.Key << '\t' << f.Label << '\t' << AllowedText(f, language) << '\n';
    return kCliOk;
  }
  for (const TModelDescriptor& m : ModelTable()) {
    const TConfigDescription d = DescribeConfig(m.Row, DefaultRecord(m.Row), language, kCelsius);
    // The keys are joined by blanks, which keeps them together in the third of the tab-separated
    // columns.
    QStringList keys;
    for (const TConfigField& f : d.Fields) keys << f.Key;
    out << ModelName(m) << '\t' << ModelDescription(m, language) << '\t'
        << keys.join(QLatin1Char(' ')) << '\n';
  }
  return kCliOk;
}

// Expects a dataset that Open accepted, since the model found for its row is used directly.
void ShowText(const TOpenedDataset& dataset, const TConfigDescription& d, const QString& language,
              QTextStream& out) {
  const TModelDescriptor* model = ModelForRow(dataset.Row);
  out << FrameTextIn(FrameText::ReportDevice, language) << ' ' << ModelName(*model) << ' '
      << ModelDescription(*model, language) << '\n';
  for (const TConfigField& f : d.Fields) out << Line(f.Label, f.Text) << '\n';
}

// One file prints its block (or, with --json, its object). Several files
// print one block each under a "==> FILE <==" line, as head(1) does, or one
// JSON array of the objects in the given order; a file that cannot be read
// is named on stderr and left out, and the exit code says so. All files are
// described in one process, so a plant's thousand files take one start-up.
int RunShow(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
            QTextStream& out, QTextStream& err) {
  // Goes by the files asked for, not by those that could be read. With three files of which one
  // opens, the heading or the JSON array still appears, so scripts can rely on the form from the
  // command line alone.
  const bool several = args.Files.size() > 1;
  // Objects are collected first because one file and several files are printed in different JSON
  // forms. Text blocks are written as soon as each file is described.
  std::vector<TJsonObject> objects;
  int shown = 0;
  for (const QString& file : args.Files) {
    TOpenedDataset dataset;
    // Open has already written the message; the file is simply not counted in `shown`.
    if (!Open(file, env, err, &dataset)) continue;
    const TConfigDescription d = DescribeConfig(dataset.Row, dataset.Record, language, kCelsius);
    if (args.Json) {
      objects.push_back(ShowObject(dataset, d));
    } else {
      // The blank line goes in front of a block and depends on `shown`, so an unreadable first
      // file does not leave an empty line at the top.
      if (several) out << (shown ? "\n" : "") << "==> " << file << " <==\n";
      ShowText(dataset, d, language, out);
    }
    ++shown;
  }
  // If no file could be read, nothing is printed, not even an empty array. In JSON mode `shown`
  // equals the number of objects, so front() has an element.
  if (args.Json && shown > 0) {
    if (several)
      out << JsonText(objects, args.Compact);
    else
      out << JsonText(objects.front(), args.Compact);
  }
  // With five files of which two fail, `shown` is 3 and `skipped` is 2: the three are printed and
  // the result is kCliSkipped. If all five fail, it is kCliError.
  const int skipped = int(args.Files.size()) - shown;
  if (skipped == 0) return kCliOk;
  // For a single file the message from Open says enough, so no count is added.
  if (several)
    err << env.Program << ": "
        << CliText("rsuebersprungen", env.MessageLanguage).arg(skipped).arg(args.Files.size())
        << '\n';
  return shown > 0 ? kCliSkipped : kCliError;
}

// Relies on ParseCliArgs, which lets diff without --device through only with exactly two files.
int RunDiff(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
            QTextStream& out, QTextStream& err) {
  TOpenedDataset a, b;
  // Both files are checked, so one call names every file that cannot be used.
  const bool openedA = Open(args.Files.value(0), env, err, &a);
  const bool openedB = Open(args.Files.value(1), env, err, &b);
  // Both calls are made before this test; written as one condition, a failure of the first would
  // keep the second file from being checked.
  if (!openedA || !openedB) return kCliError;
  // The fields are compared only between records of the same model. The message names each file
  // with its model, so the user sees which one is the odd one out.
  if (a.Row != b.Row) {
    err << env.Program << ": "
        << CliText("rsverschiedenemodelle", env.MessageLanguage)
               .arg(a.File + QStringLiteral(" (") + ModelName(*ModelForRow(a.Row)) + ')',
                    b.File + QStringLiteral(" (") + ModelName(*ModelForRow(b.Row)) + ')')
        << '\n';
    return kCliError;
  }
  const TConfigDescription da = DescribeConfig(a.Row, a.Record, language, kCelsius);
  const TConfigDescription db = DescribeConfig(b.Row, b.Record, language, kCelsius);
  const std::vector<TFieldDifference> differences = DiffFields(da, db);
  PrintDifferences(differences, args, out);
  // The exit code tells the outcome without reading the output: differing files return
  // kCliDifferent, apart from kCliError for files that could not be compared.
  return differences.empty() ? kCliOk : kCliDifferent;
}

// A number that came from a float in the record is printed as that float's
// shortest form (20.1, not 20.100000381469727), so the JSON reads as the
// window shows it and compares equal after a round trip through a float.
double ShortestOfFloat(double value) {
  // The way back to double shows whether the value came from a float. 20.100000381469727 survives
  // it, is written as "20.1" and returns as 20.1. A true double 0.1 does not, because its float is
  // 0.10000000149..., and is returned unchanged.
  const float f = static_cast<float>(value);
  if (!std::isfinite(f) || static_cast<double>(f) != value) return value;
  char buffer[32];
  // to_chars writes no terminator, but strtod needs one; the last byte of the buffer is kept free
  // for it.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, f);
  if (ec != std::errc()) return value;
  *end = '\0';
  return std::strtod(buffer, nullptr);
}

}  // namespace

// A or B is unset when the field exists on one side only. JSON shows null for it, distinct from an
// empty text; the text form leaves the place blank, as in "Label:  -> 5".
void PrintDifferences(const std::vector<TFieldDifference>& differences, const TCliArgs& args,
                      QTextStream& out) {
  if (args.Json) {
    // With no differences JsonText still gets the empty array, so the output stays JSON; the text
    // form prints nothing in that case.
    std::vector<TJsonObject> array;
    for (const TFieldDifference& d : differences) {
      array.push_back({
          {QStringLiteral("key"), d.Key},
          {QStringLiteral("label"), d.Label},
          {QStringLiteral("a"), d.A ? QJsonValue(d.A->Text) : QJsonValue(QJsonValue::Null)},
          {QStringLiteral("b"), d.B ? QJsonValue(d.B->Text) : QJsonValue(QJsonValue::Null)},
      });
    }
    out << JsonText(array, args.Compact);
  } else {
    for (const TFieldDifference& d : differences)
      out << d.Label << ": " << (d.A ? d.A->Text : QString()) << " -> "
          << (d.B ? d.B->Text : QString()) << '\n';
  }
}

// Puts each help text together from its own part and the blocks below, so an option or exit code
// shared by several subcommands is worded in one place. The text is English whatever the language
// settings are. Columns are aligned by hand, so a changed option line has to keep its indentation.
QString CliHelp(TCliCommand command) {
  // Holds codes 0 to 2 only. Subcommands with more codes append theirs after it, which keeps the
  // numbers ascending.
  static const QString exitCodes = QStringLiteral(
      "Exit codes:\n"
      "  0  done (diff: the files are equal)\n"
      "  1  diff: the files differ\n"
      "  2  bad usage, or a file that cannot be read, is corrupt, of an unsupported\n"
      "     version or of another model (diff: files of different models)\n");
  static const QString lang = QStringLiteral(
      "  --lang LANG     language of labels and texts: de, en or fr (default: the\n"
      "                  language of LANGUAGE, LC_ALL, LC_MESSAGES or LANG; else English)\n");
  // --port and --quiet share a block because the parser also accepts them together, by
  // TalksToDevice.
  static const QString port = QStringLiteral(
      "  --port P        the serial port (default: the one of the communication settings,\n"
      "                  or VESTRIN_PORT)\n"
      "  --quiet         no progress line and no message when all went well\n");
  // Continues at 4, since 3 means skipped files and is described under show and report only.
  static const QString deviceExitCodes = QStringLiteral(
      "  4  no usable answer from the device (no port, silence, damaged answers,\n"
      "     refused requests); write: nothing was written\n"
      "  5  a device of another or unknown model; write: refused before writing (also\n"
      "     a device working with its DIP switches), nothing was written\n"
      "  6  write: written, but the device holds other values (printed)\n"
      "  7  write: broke off after writing had begun; the device may hold part of it\n");
  static const QString json = QStringLiteral(
      "  --json          print JSON (keys: see the user guide, \"Command line\")\n"
      "  --compact       JSON on one line\n");
  switch (command) {
    // The number of models is written out in the text and not taken from ModelTable(), so a change
    // to the table needs a change here too.
    case TCliCommand::Models:
      return QStringLiteral(
                 "Usage: vestrin-cli models [--fields MODEL] [--lang LANG]\n"
                 "\n"
                 "Lists the seven models, one a line: name, description and the keys of\n"
                 "the fields of a new dataset, separated by tabs. With --fields, one line\n"
                 "per field of MODEL (KR71300 or 71300): key, label and the allowed values,\n"
                 "separated by tabs.\n"
                 "\n"
                 "Options:\n"
                 "  --fields MODEL  the fields of one model\n") +
             lang + QStringLiteral("  -h, --help      show this help\n\n") + exitCodes;
    // Code 3 follows the shared list here because show can go on after a file that fails.
    case TCliCommand::Show:
      return QStringLiteral(
                 "Usage: vestrin-cli show FILE.dat ... [--json [--compact]] [--lang LANG]\n"
                 "\n"
                 "Prints the model of a dataset file and every field as the configuration\n"
                 "report shows it: one \"label: text\" line each, or one JSON object.\n"
                 "Several files print one block each under a \"==> FILE <==\" line, or one\n"
                 "JSON array of their objects in the order given.\n"
                 "\n"
                 "Options:\n") +
             json + lang + QStringLiteral("  -h, --help      show this help\n\n") + exitCodes +
             QStringLiteral(
                 "  3  some files were skipped (unreadable, corrupt, unknown model); the\n"
                 "     others are shown\n");
    // Covers both forms of diff. The port options and the device exit codes apply to the one with
    // --device.
    case TCliCommand::Diff:
      return QStringLiteral(
                 "Usage: vestrin-cli diff A.dat B.dat [--json [--compact]] [--lang LANG]\n"
                 "       vestrin-cli diff FILE.dat --device [--port P] [--json [--compact]]\n"
                 "                        [--lang LANG] [--quiet]\n"
                 "\n"
                 "Compares two dataset files of the same model and prints each field that\n"
                 "differs as \"label: text in A -> text in B\", or a JSON array. With --device,\n"
                 "B is the connected device, read as \"read\" reads it; nothing is changed.\n"
                 "\n"
                 "Options:\n"
                 "  --device        compare the file with the connected device\n") +
             port + json + lang + QStringLiteral("  -h, --help      show this help\n\n") +
             exitCodes + deviceExitCodes;
    // Has its own list of exit codes, as the shared one speaks of files and differences that ports
    // does not deal with.
    case TCliCommand::Ports:
      return QStringLiteral(
          "Usage: vestrin-cli ports\n"
          "\n"
          "Lists the serial ports as the communication settings offer them, one a line:\n"
          "the system's ports, then those of VESTRIN_EXTRA_PORTS (comma-separated paths)\n"
          "and VESTRIN_PORT.\n"
          "\n"
          "Options:\n"
          "  -h, --help      show this help\n"
          "\n"
          "Exit codes:\n"
          "  0  done (also when there is no port)\n"
          "  2  bad usage\n");
    case TCliCommand::Detect:
      return QStringLiteral(
                 "Usage: vestrin-cli detect [--port P | --scan] [--json [--compact]]\n"
                 "\n"
                 "Identifies the transmitter on the port: model, firmware, serial number,\n"
                 "tag and whether it works with the PC settings or its DIP switches.\n"
                 "\n"
                 "Options:\n") +
             port +
             QStringLiteral("  --scan          try every port \"ports\" lists and report each\n") +
             json + QStringLiteral("  -h, --help      show this help\n\n") + exitCodes +
             deviceExitCodes;
    case TCliCommand::Read:
      return QStringLiteral(
                 "Usage: vestrin-cli read [--port P] -o FILE.dat [--quiet]\n"
                 "\n"
                 "Reads the connected transmitter with its model's read chain and saves the\n"
                 "dataset file the model window saves after \"Aus dem Gerät laden\" and\n"
                 "\"Datensatz speichern\". The file appears complete or not at all.\n"
                 "\n"
                 "Options:\n"
                 "  -o, --output FILE.dat  the dataset file to write\n") +
             port + QStringLiteral("  -h, --help      show this help\n\n") + exitCodes +
             deviceExitCodes;
    case TCliCommand::Write:
      return QStringLiteral(
                 "Usage: vestrin-cli write FILE.dat [--port P] [--no-verify] [--quiet]\n"
                 "\n"
                 "Writes a dataset file into the connected transmitter with the model window's\n"
                 "rules: the device is identified first and must be of the file's model and\n"
                 "work with the PC settings (a K38R71400 with all switches OFF). Then the\n"
                 "device is read back and every field written is compared; a field the device\n"
                 "holds differently is printed as \"label: sent -> device\".\n"
                 "\n"
                 "Options:\n"
                 "  --no-verify     do not read the device back\n") +
             port + QStringLiteral("  -h, --help      show this help\n\n") + exitCodes +
             deviceExitCodes;
    // Lists its exit codes itself: 1 does not occur, and 2 also covers an output that cannot be
    // written.
    case TCliCommand::Report:
      return QStringLiteral(
                 "Usage: vestrin-cli report FILE.dat ... [-o OUT.pdf | --out-dir DIR]\n"
                 "                          [--combine] [--jobs N] [--lang LANG]\n"
                 "\n"
                 "Writes the configuration report of each dataset file as PDF, the same page\n"
                 "the model window exports (a KR71100 with an editable characteristic gets its\n"
                 "second page). Each PDF is named after its dataset (x.dat -> x.pdf) and written\n"
                 "next to it, or into DIR; its path is printed on standard output. A file that\n"
                 "cannot be read is reported and skipped. Files appear complete or not at all.\n"
                 "\n"
                 "Options:\n"
                 "  -o, --output OUT.pdf  the PDF of a single file, or of all files with --combine\n"
                 "  --out-dir DIR   write the PDFs into DIR (it must exist)\n"
                 "  --combine       one PDF with all pages in the order of the files (needs -o)\n"
                 "  --jobs N        render in N processes (default 1; --combine renders in one)\n") +
             lang + QStringLiteral("  -h, --help      show this help\n\n") +
             QStringLiteral(
                 "On a terminal a progress bar on standard error shows the files done, the rate\n"
                 "and the time left.\n\n"
                 "Exit codes:\n"
                 "  0  every report written\n"
                 "  2  bad usage, an output that cannot be written, or no file could be read\n"
                 "  3  some files were skipped (unreadable, corrupt, unknown model); the\n"
                 "     reports of the others are written\n");
    // Both are explained by the editing code, which gets the command to tell them apart.
    case TCliCommand::Set:
    case TCliCommand::New:
      return CliEditHelp(command);
    // Leaves the switch for the general help below, which "--help" without a subcommand shows.
    case TCliCommand::None:
      break;
  }
  return QStringLiteral(
             "Usage: vestrin-cli COMMAND [OPTIONS] [FILES]\n"
             "\n"
             "Shows, compares, changes and makes VESTRIN dataset files (.dat) without a\n"
             "display, and reads, writes and checks the connected transmitter.\n"
             "Data goes to standard output, messages to standard error.\n"
             "\n"
             "Commands:\n"
             "  models          list the models and the keys of their fields\n"
             "  show FILE.dat ...  print the model and every field of dataset files\n"
             "  diff A.dat B.dat  print the fields in which two dataset files differ\n"
             "  report FILE.dat ...  write the configuration reports as PDF\n"
             "  set FILE.dat KEY=VALUE ... [-o OUT.dat]  change fields of a dataset file\n"
             "  new MODEL KEY=VALUE ... -o OUT.dat  write a new dataset file\n"
             "  ports           list the serial ports\n"
             "  detect          identify the connected transmitter\n"
             "  read -o FILE.dat  read the connected transmitter into a dataset file\n"
             "  write FILE.dat  write a dataset file into the transmitter and check it\n"
             "  diff FILE.dat --device  compare a dataset file with the transmitter\n"
             "\n"
             "Options:\n"
             "  -h, --help      show this help; \"vestrin-cli COMMAND --help\" shows a command's\n"
             "  -V, --version   show the program's version\n"
             "\n") +
         exitCodes + deviceExitCodes;
}

// Builds two lines: the program name with the reason, then a hint at the help that fits. An args
// without an error gives an empty text. Only the cases whose error carries a detail fill it into
// their message.
QString UsageErrorText(const TCliArgs& args, const QString& language, const QString& program) {
  QString text;
  const QString& detail = args.ErrorDetail;
  switch (args.Error) {
    case TCliUsageError::None:
      return {};
    case TCliUsageError::NoCommand:
      text = CliText("rskeinbefehl", language);
      break;
    case TCliUsageError::UnknownCommand:
      text = CliText("rsunbekannterbefehl", language).arg(detail);
      break;
    case TCliUsageError::UnknownOption:
      text = CliText("rsunbekannteoption", language).arg(detail);
      break;
    case TCliUsageError::MissingValue:
      text = CliText("rsoptionbrauchtwert", language).arg(detail);
      break;
    case TCliUsageError::UnexpectedValue:
      text = CliText("rsoptionohnewert", language).arg(detail);
      break;
    case TCliUsageError::UnknownLanguage:
      text = CliText("rsunbekanntesprache", language).arg(detail);
      break;
    case TCliUsageError::MissingFile:
      text = CliText("rsdateifehlt", language);
      break;
    case TCliUsageError::TooManyArguments:
      text = CliText("rszuvieleargumente", language).arg(detail);
      break;
    case TCliUsageError::NotAssignment:
      text = CliText("rskeinezuweisung", language).arg(detail);
      break;
    case TCliUsageError::MissingOutput:
      text = CliText("rsausgabefehlt", language);
      break;
    case TCliUsageError::ScanWithPort:
      text = CliText("rsscanmitport", language);
      break;
  }
  QString help = program;
  // The hint is as narrow as possible: a missing file after "show" points to "show --help". With
  // an unknown subcommand Command is still None, so the hint names the general help.
  if (args.Command != TCliCommand::None) help += ' ' + CliCommandName(args.Command);
  help += QStringLiteral(" --help");
  return program + QStringLiteral(": ") + text + '\n' +
         CliText("rsmehrmithilfe", language).arg(help) + '\n';
}

// Returns the file name and the reason without the program name, which Open puts in front. A
// dataset without a failure gives an empty text.
QString OpenFailureText(const TOpenedDataset& dataset, const QString& language) {
  QString reason;
  switch (dataset.Failure) {
    case TOpenFailure::None:
      return {};
    case TOpenFailure::ReadFailed:
      reason = FrameTextIn(FrameText::FileReadError, language);
      break;
    case TOpenFailure::Corrupt:
      reason = FrameTextIn(FrameText::FileCorrupt, language);
      break;
    case TOpenFailure::Version:
      reason = FrameTextIn(FrameText::FileVersionUnsupported, language);
      break;
    case TOpenFailure::WrongModel:
      reason = FrameTextIn(FrameText::FileOfAnotherModel, language);
      break;
    case TOpenFailure::UnknownModel:
      // The code is shown as two numbers, low byte first: 775 is 3 * 256 + 7 and appears as "7 3".
      reason = CliText("rskeinbekanntesmodell", language)
                   .arg(QStringLiteral("%1 %2")
                            .arg(dataset.DeviceCode & 0xFF)
                            .arg(dataset.DeviceCode >> 8));
      break;
  }
  // The path is joined on and not passed through arg(), so a '%' in a file name stays as it is.
  return dataset.File + QStringLiteral(": ") + reason;
}

// Keeps the type of the value where JSON has one, so numbers and truth values are not turned into
// text.
QJsonValue JsonValueOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QJsonValue(QJsonValue::Null);
  // Text and Bool have to be sorted out before the integer attempt at the end: toLongLong would
  // turn the text "0012" into 12 and true into 1.
  switch (value.typeId()) {
    case QMetaType::QString:
      return value.toString();
    case QMetaType::Bool:
      return value.toBool();
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = value.toDouble();
      // JSON has no form for infinity or NaN, so these become null.
      return std::isfinite(d) ? QJsonValue(ShortestOfFloat(d)) : QJsonValue(QJsonValue::Null);
    }
    default:
      break;
  }
  bool ok = false;
  // Takes the integer types without listing them. What cannot be converted falls back to its text.
  const qlonglong n = value.toLongLong(&ok);
  if (ok) return QJsonValue(n);
  return value.toString();
}

// The JSON counterpart of ShowText. RunShow prints the object alone for one file or as an element
// of the array for several.
TJsonObject ShowObject(const TOpenedDataset& dataset, const TConfigDescription& description) {
  TJsonMember fields = TJsonMember::Objects(QStringLiteral("fields"), {});
  for (const TConfigField& f : description.Fields) {
    // "text" is the wording for display, "value" the typed value behind it, so a script need not
    // take the text apart.
    fields.Array.push_back({
        {QStringLiteral("key"), f.Key},
        {QStringLiteral("label"), f.Label},
        {QStringLiteral("text"), f.Text},
        {QStringLiteral("value"), JsonValueOf(f.Value)},
    });
  }
  const TDeviceRecord& r = dataset.Record;
  const TModelDescriptor* model = ModelForRow(dataset.Row);
  // Serial number 0 counts as none and gives null. Others are padded to eight digits, 4711 to
  // "00004711", and stay a string because a JSON number would lose the zeros. An unknown model
  // leaves "model" empty instead of failing.
  return {
      {QStringLiteral("model"), model ? ModelName(*model) : QString()},
      {QStringLiteral("file"), dataset.File},
      {QStringLiteral("serial"),
       TextOrNull(r.SerialNo ? QString::asprintf("%08u", unsigned(r.SerialNo)) : QString())},
      {QStringLiteral("firmware"), TextOrNull(FormatFirmware(r.Firmware))},
      // A fresh record holds a single blank: no tag either.
      {QStringLiteral("tag"), TextOrNull(FixedTextToString(r.Messstelle).trimmed())},
      fields,
  };
}

// The order of the tests matters. ParseCliArgs has already cleared the error where --help or
// --version wins, so an error still present here is meant to be shown.
int RunCli(const TCliArgs& args, const TCliEnvironment& env, QTextStream& out, QTextStream& err) {
  if (args.Error != TCliUsageError::None) {
    err << UsageErrorText(args, env.MessageLanguage, env.Program);
    return kCliError;
  }
  // Tested before the version, so a line with both options prints the help.
  if (args.Help) {
    out << CliHelp(args.Command);
    return kCliOk;
  }
  if (args.Version) {
    out << env.Program << ' ' << env.Version << '\n';
    return kCliOk;
  }
  // Empty means that --lang was not given; a wrong value has already ended above as a usage error.
  // Only the results follow this language, messages keep env.MessageLanguage.
  const QString language = args.Language.isEmpty() ? env.MessageLanguage : args.Language;
  switch (args.Command) {
    case TCliCommand::Models:
      return RunModels(args, language, env, out, err);
    case TCliCommand::Show:
      return RunShow(args, language, env, out, err);
    case TCliCommand::Diff:
      // With --device there is a single file, so this has to branch off before RunDiff, which asks
      // for two.
      if (args.Device) return RunDiffDevice(args, language, env, out, err);
      return RunDiff(args, language, env, out, err);
    case TCliCommand::Ports:
      return RunPorts(args, env, out, err);
    case TCliCommand::Detect:
      return RunDetect(args, language, env, out, err);
    case TCliCommand::Read:
      return RunRead(args, env, out, err);
    case TCliCommand::Write:
      return RunWrite(args, language, env, out, err);
    case TCliCommand::Set:
      return RunSet(args, language, env, out, err);
    case TCliCommand::New:
      return RunNew(args, language, env, out, err);
    case TCliCommand::Report:  // needs a display-free GUI: run by main (CliReport.h)
    case TCliCommand::None:
      break;
  }
  // A fresh struct is used because `args` is const and may hold a command: with Command at None
  // the hint names the general help. A report command that gets this far ends here too, so the
  // caller has to handle it before calling RunCli.
  TCliArgs none;
  none.Error = TCliUsageError::NoCommand;
  err << UsageErrorText(none, env.MessageLanguage, env.Program);
  return kCliError;
}
