/*
 * Turns KEY=VALUE arguments into a changed or a new dataset file. RunSet starts from an opened
 * file by way of RecordForEdit, RunNew from a model's default record; both then run the arguments
 * over that one record in memory with ApplyAssignments and reach Write only when no refusal came
 * back. Until Write the disk is not touched, which is what makes the closing line of Refuse true.
 * Texts of the program itself use env.MessageLanguage, while `language` goes to the field rules
 * together with the values.
 */
#include "CliEdit.h"

#include "CliStrings.h"
#include "ConfigFields.h"
#include "ModelData.h"
#include "ModelTable.h"

namespace {

// The command line shows and takes temperatures in °C, as `show` does.
constexpr int kCelsius = 0;

void Say(const TCliEnvironment& env, QTextStream& err, const QString& text) {
  err << env.Program << ": " << text << '\n';
}

// Writes `record` to `path` as the window's save does; says so on `err`
// when that fails.
int Write(const TCliEnvironment& env, QTextStream& err, int row, const TDeviceRecord& record,
          const QString& path) {
  // `row` has to belong to a known model, because the result is dereferenced at once. RunSet
  // passes the row of a dataset that opened without failure, RunNew the row of the model it found
  // by name.
  const TModelData* data = ModelDataForRow(row);
  const std::vector<uint8_t> image = DatasetImage(*data, record);
  // Every result other than Ok ends in the same message, with the path in front of the text.
  if (WriteDatasetBytes(path, image) != TDatasetWriteResult::Ok) {
    Say(env, err, path + QStringLiteral(": ") +
                      FrameTextIn(FrameText::FileWriteError, env.MessageLanguage));
    return kCliError;
  }
  return kCliOk;
}

// Prints one line per refusal, each led by `file`, then the line that nothing was written. It
// returns kCliError in every case, so callers can return its result directly. Call it only before
// Write.
int Refuse(const TCliEnvironment& env, QTextStream& err, const QString& file,
           const QStringList& refusals) {
  for (const QString& r : refusals) Say(env, err, file + QStringLiteral(": ") + r);
  Say(env, err, CliText("rsnichtsgeschrieben", env.MessageLanguage));
  return kCliError;
}

}  // namespace

std::optional<TDeviceRecord> RecordForEdit(const TOpenedDataset& dataset) {
  if (dataset.Failure != TOpenFailure::None) return std::nullopt;
  TDeviceRecord r = dataset.Record;
  // These five fields come from the model's default record, so their values in the file do not
  // survive a `set`, even when the result goes back into the same file.
  const TDeviceRecord fresh = DefaultRecord(dataset.Row);
  r.ProgStamp = fresh.ProgStamp;
  r.SerialNo = fresh.SerialNo;
  r.DeviceText = fresh.DeviceText;
  r.Firmware = fresh.Firmware;
  r.Word3029 = fresh.Word3029;
  ShowConfigRecord(dataset.Row, r);
  return r;
}

QStringList ApplyAssignments(int row, TDeviceRecord& record, const QStringList& assignments,
                             const QString& language) {
  QStringList refusals;
  // Every argument is tried, so one call names all that are refused; a
  // refused one leaves the record as it was.
  for (const QString& a : assignments) {
    // Only the first '=' separates: "tag=a=b" gives the key "tag" and the value "a=b". Spaces
    // around the key are dropped, those in the value are passed on for the field's own rules to
    // judge.
    const qsizetype eq = a.indexOf('=');
    const QString key = a.left(eq).trimmed();
    const QString value = a.mid(eq + 1);
    // A returned text is the refusal, an empty optional means the field was accepted. The record
    // is handed on from one argument to the next, so swapping two arguments can change the
    // outcome.
    if (const std::optional<QString> refusal =
            SetConfigField(row, record, key, value, language, kCelsius))
      refusals << *refusal;
  }
  return refusals;
}

int RunSet(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
           QTextStream& out, QTextStream& err) {
  (void)out;
  // value(0) yields an empty name when the list is empty, where an index would be out of range.
  const TOpenedDataset dataset = OpenDataset(args.Files.value(0));
  std::optional<TDeviceRecord> record = RecordForEdit(dataset);
  if (!record) {
    Say(env, err, OpenFailureText(dataset, env.MessageLanguage));
    return kCliError;
  }
  const QStringList refusals = ApplyAssignments(dataset.Row, *record, args.Assignments, language);
  if (!refusals.isEmpty()) return Refuse(env, err, dataset.File, refusals);
  // Without an output name the target is the file that was just opened, which is then replaced.
  return Write(env, err, dataset.Row, *record,
               args.Output.isEmpty() ? dataset.File : args.Output);
}

int RunNew(const TCliArgs& args, const QString& language, const TCliEnvironment& env,
           QTextStream& out, QTextStream& err) {
  (void)out;
  const QString name = args.Files.value(0);
  const TModelDescriptor* model = ModelByName(name);
  if (!model) {
    QStringList names;
    for (const TModelDescriptor& m : ModelTable()) names << ModelName(m);
    // Both placeholders are filled in a single arg() call, so a "%2" typed as part of the model
    // name stays text and is not replaced by the list of names.
    Say(env, err,
        CliText("rsunbekanntesmodell", env.MessageLanguage).arg(name, names.join(", ")));
    return kCliError;
  }
  // Unlike RunSet there is no input file to fall back on, so an output name is required. This is
  // checked before any assignment is tried; refusals are therefore not listed while it is missing.
  if (args.Output.isEmpty()) {
    Say(env, err, CliText("rsausgabefehlt", env.MessageLanguage));
    return kCliError;
  }
  TDeviceRecord record = DefaultRecord(model->Row);
  // The order matters: defaults first, then the start of a new configuration, then the user's
  // changes, which have to find the finished starting state.
  StartNewConfig(model->Row, record);
  const QStringList refusals = ApplyAssignments(model->Row, record, args.Assignments, language);
  if (!refusals.isEmpty()) return Refuse(env, err, ModelName(*model), refusals);
  return Write(env, err, model->Row, record, args.Output);
}

// Both help texts are put together from the same two blocks. `common` ends with the "Options:"
// heading, so the command's own -o line must follow it directly, and `tail` adds the remaining
// options and the exit codes.
QString CliEditHelp(TCliCommand command) {
  static const QString common = QStringLiteral(
      "Each KEY=VALUE changes one field, in the given order, by the rules of the\n"
      "model's window: a sensor change first moves the connection and the range,\n"
      "so a later range_start=... applies to the new sensor. Keys and allowed\n"
      "values: \"vestrin-cli models --fields MODEL\". A list entry is given by its\n"
      "text in German, English or French (case and spacing do not matter) or by\n"
      "its code; numbers with a decimal point or comma; temperatures in °C.\n"
      "Nothing is written when any argument is refused; the output replaces its\n"
      "file only once it is complete.\n"
      "\n"
      "Options:\n");
  static const QString tail = QStringLiteral(
      "  --lang LANG     language of list texts in messages: de, en or fr\n"
      "  -h, --help      show this help\n"
      "\n"
      "Exit codes:\n"
      "  0  the file is written\n"
      "  2  bad usage, a file that cannot be used, a refused KEY=VALUE, or the\n"
      "     output cannot be written (nothing written)\n");
  // Any command other than New gets the text of `set`.
  if (command == TCliCommand::New)
    return QStringLiteral(
               "Usage: vestrin-cli new MODEL KEY=VALUE ... -o OUT.dat\n"
               "\n"
               "Writes a new dataset file of MODEL (KR71300 or 71300): the settings of a\n"
               "new window of that model with the given changes.\n"
               "\n") +
           common + QStringLiteral("  -o, --output OUT.dat  the file to write (needed)\n") + tail +
           QStringLiteral(
               "\n"
               "Example: a template and a list of tags turned into dataset files:\n"
               "  vestrin-cli new KR71300 sensor=\"Pt 100 (TK 3850)\" range_end=150 -o tpl.dat\n"
               "  while read -r tag; do\n"
               "    vestrin-cli set tpl.dat \"tag=$tag\" -o \"$tag.dat\"\n"
               "  done < tags.txt\n");
  return QStringLiteral(
             "Usage: vestrin-cli set FILE.dat KEY=VALUE ... [-o OUT.dat]\n"
             "\n"
             "Changes fields of a dataset file and saves it as the model's window\n"
             "saves it: to OUT.dat, or without -o in place of FILE.dat.\n"
             "\n") +
         common + QStringLiteral("  -o, --output OUT.dat  write here, FILE.dat stays as it is\n") +
         tail;
}
