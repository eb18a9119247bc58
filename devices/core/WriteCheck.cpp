#include "WriteCheck.h"

#include <QRegularExpression>

#include "ConfigFields.h"
#include "DeviceTable.h"
#include "Kr71100Tables.h"

namespace {

bool IsKr713x0Row(int row) { return row >= kRowKR71300 && row <= kRowKR71900; }

// 5100-5105, 5200 and 5207; with `extras` also 5107-5110.
void TakeSentSet(TParamSet& into, const TParamSet& from, bool extras) {
  into.SensorCode = from.SensorCode;
  into.Connection = from.Connection;
  into.StartTemp = from.StartTemp;
  into.EndTemp = from.EndTemp;
  if (extras) {
    into.ManTemp = from.ManTemp;
    into.Ofs2Wire = from.Ofs2Wire;
  }
  into.Kennlinie = from.Kennlinie;
  into.Ausgang = from.Ausgang;
  into.Fehler = from.Fehler;
}

// The window shows and writes the PC set; a record read from a device on
// its switches still has Mode 0 and would describe the DIP set instead.
TDeviceRecord AsShownByWindow(int row, TDeviceRecord r) {
  if (row != kRowK38R71400) r.Mode = 1;
  return r;
}

// Both sides of a write: the PC set, and for the K38R71400 its word, as it
// is only written with every switch OFF.
TDeviceRecord AsWritten(int row, TDeviceRecord r) {
  if (row == kRowK38R71400) r.Info20 = 0;
  return AsShownByWindow(row, r);
}

// Which differences count.
enum class TMismatchRule {
  // Every field whose text differs, also one shown on one side only: what
  // a user can see differ (the word behind the K38R71400's switch picture
  // shows in the fields it decodes to).
  EveryField,
  // Only a field both sides show with another value: a row that one side
  // lacks (the line resistance of another connection) or a text that
  // follows another field (the error levels of another output) is no
  // value of its own that the device did not take.
  OwnValues,
};

std::vector<TFieldMismatch> Mismatches(const TConfigDescription& expected,
                                       const TConfigDescription& actual, TMismatchRule rule) {
  static const QRegularExpression point(QStringLiteral("^point_(\\d+)_"));
  std::vector<TFieldMismatch> out;
  for (const TFieldDifference& d : DiffFields(expected, actual)) {
    if (rule == TMismatchRule::OwnValues) {
      if (!d.A || !d.B) continue;
      if (d.A->Value.isValid() && d.A->Value == d.B->Value) continue;
    } else if (d.A && d.B && d.A->Text == d.B->Text) {
      continue;
    }
    TFieldMismatch m{d.Key, d.Label, d.A ? d.A->Text : QString(), d.B ? d.B->Text : QString()};
    // The points of a characteristic share their column titles.
    if (const QRegularExpressionMatch p = point.match(d.Key); p.hasMatch())
      m.Label = p.captured(1) + QStringLiteral(". ") + m.Label;
    out.push_back(m);
  }
  return out;
}

}  // namespace

TDeviceRecord WithSentFieldsOf(int row, const TDeviceRecord& written, const TDeviceRecord& device,
                               const TWriteCheckContext& context) {
  TDeviceRecord r = written;
  r.Messstelle = device.Messstelle;  // every chain starts with the tag
  if (row == kRowK38R71400) {
    r.DipWord = device.DipWord;
  } else if (row == kRowK38R72100) {
    TakeSentSet(r.Pc, device.Pc, true);
  } else if (row == kRowKR71100) {
    if (!context.PcMode) return r;
    TakeSentSet(r.Pc, device.Pc, true);
    if (context.DeviceFirmware >= kKr71100NewerFirmware) {
      r.OutBegin = device.OutBegin;
      r.OutEnd = device.OutEnd;
    }
    r.SensorText = device.SensorText;
    r.CharRange = device.CharRange;
    r.CharInput = device.CharInput;
    r.CharTable = device.CharTable;
  } else if (IsKr713x0Row(row)) {
    if (context.PcMode) TakeSentSet(r.Pc, device.Pc, false);
  }
  return r;
}

std::vector<TFieldMismatch> UntakenFields(int row, const TDeviceRecord& written,
                                          const TDeviceRecord& device,
                                          const TWriteCheckContext& context,
                                          const QString& language, int tempUnit) {
  const TDeviceRecord sent = AsWritten(row, written);
  const TDeviceRecord held = AsWritten(row, WithSentFieldsOf(row, written, device, context));
  return Mismatches(DescribeConfig(row, sent, language, tempUnit),
                    DescribeConfig(row, held, language, tempUnit), TMismatchRule::OwnValues);
}

std::vector<TFieldMismatch> DeviceDifferences(int row, const TDeviceRecord& record,
                                              const TDeviceRecord& device, const QString& language,
                                              int tempUnit) {
  return Mismatches(DescribeConfig(row, AsShownByWindow(row, record), language, tempUnit),
                    DescribeConfig(row, device, language, tempUnit), TMismatchRule::EveryField);
}

QStringList MismatchLabels(const std::vector<TFieldMismatch>& fields) {
  QStringList labels;
  for (const TFieldMismatch& f : fields)
    if (!labels.contains(f.Label)) labels << f.Label;
  return labels;
}
