// vestrin-cli's command line on arbitrary arguments, and the KEY=VALUE
// arguments of `set` and `new` applied to a record as those commands apply
// them.
//
// Input: the arguments, separated by zero bytes. For `set` (whose file is not
// read here) the last byte chooses the model.
//
// Properties: a refused KEY=VALUE leaves the record as it was; what the
// changes give is what the written file shows when opened again (the fields
// `show` prints, and the bytes saved again).
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CliArgs.h"
#include "CliDataset.h"
#include "CliEdit.h"
#include "ConfigFields.h"
#include "ModelData.h"
#include "ModelTable.h"

namespace {

// A property that does not hold names its line: the crash input alone does
// not say which of them failed.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "property failed: %s:%d\n", __FILE__, line);
  std::abort();
}

bool SameFields(const TConfigDescription& a, const TConfigDescription& b) {
  if (a.Fields.size() != b.Fields.size()) return false;
  for (size_t i = 0; i < a.Fields.size(); ++i) {
    const TConfigField& f = a.Fields[i];
    const TConfigField& g = b.Fields[i];
    if (f.Key != g.Key) return false;
    if (f.Editable && (f.Text != g.Text || f.Value != g.Value)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QStringList arguments;
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == 0) {
      arguments << QString::fromUtf8(reinterpret_cast<const char*>(data + start),
                                     qsizetype(i - start));
      start = i + 1;
    }
  }
  const TCliArgs args = ParseCliArgs(arguments);
  if (!args.Language.isEmpty()) Check(LanguageTagFor(args.Language) == args.Language);
  if (args.Error != TCliUsageError::None || args.Help || args.Version) return 0;

  int row = -1;
  if (args.Command == TCliCommand::New) {
    const TModelDescriptor* model = ModelByName(args.Files.value(0));
    if (!model) return 0;
    row = model->Row;
  } else if (args.Command == TCliCommand::Set) {
    row = (size > 0 ? data[size - 1] : 0) % int(ModelTable().size());
  } else {
    return 0;
  }
  const QString language = args.Language.isEmpty() ? QStringLiteral("en_EN") : args.Language;
  const TModelData& model = *ModelDataForRow(row);
  TDeviceRecord record = DefaultRecord(row);
  StartNewConfig(row, record);
  for (const QString& assignment : args.Assignments) {
    const TDeviceRecord before = record;
    const QStringList refusals = ApplyAssignments(row, record, {assignment}, language);
    if (!refusals.isEmpty()) {
      Check(refusals.size() == 1 && !refusals[0].isEmpty());
      Check(DatasetImage(model, record) == DatasetImage(model, before));
    }
  }

  // Written, and opened again as `show` and `set` open a file.
  const std::vector<uint8_t> image = DatasetImage(model, record);
  const TOpenedDataset opened = OpenDatasetImage(QStringLiteral("fuzz.dat"), image);
  Check(opened.Failure == TOpenFailure::None && opened.Row == row);
  const std::optional<TDeviceRecord> reopened = RecordForEdit(opened);
  Check(reopened.has_value());
  TDeviceRecord shown = record;
  ShowConfigRecord(row, shown);
  Check(SameFields(DescribeConfig(row, shown, language, 0),
                   DescribeConfig(row, *reopened, language, 0)));
  Check(DatasetImage(model, *reopened) == DatasetImage(model, [&] {
          TDeviceRecord r = *reopened;
          ShowConfigRecord(row, r);
          return r;
        }()));
  return 0;
}
