// The configuration of a model as data: what every family shares, and the
// dispatch to the family that describes a model's row.
#include "ConfigFields.h"

#include "ConfigTexts.h"
#include "DeviceTable.h"
#include "FrameStrings.h"
#include "RecordHelpers.h"
#include "TerminalStrings.h"

const TConfigField* TConfigDescription::Find(const QString& key) const {
  for (const TConfigField& f : Fields)
    if (f.Key == key) return &f;
  return nullptr;
}

TConfigTexts::TConfigTexts(const ResourceUnit& modelUnit, const QString& language)
    : model_(modelUnit), terminal_(TerminalStrings()), frame_(FrameStrings()) {
  model_.Translate(language);
  terminal_.Translate(language);
  frame_.Translate(language);
}

QString TConfigTexts::operator[](const char* key) const {
  return model_.Has(key) ? model_[key] : terminal_[key];
}

QString TConfigTexts::Frame(const char* key) const { return frame_[key]; }

QString ConfigTempUnitText(int tempUnit) {
  return tempUnit == 1 ? QStringLiteral("°F") : QStringLiteral("°C");
}

TConfigField TagField(const TDeviceRecord& record, const TConfigTexts& texts) {
  TConfigField f;
  f.Key = QStringLiteral("tag");
  f.Label = texts.Frame(FrameTextKey(FrameText::MeasuringPoint));
  // A fresh record holds a single blank: that is no tag either.
  f.Text = FixedTextToString(record.Messstelle).trimmed();
  f.Value = f.Text;
  f.Kind = TFieldKind::Text;
  f.Editable = true;
  f.MaxLength = static_cast<int>(record.Messstelle.size());
  return f;
}

TConfigField ChoiceField(const QString& key, const QString& label, const QStringList& choices,
                         int index, const QVariant& value) {
  TConfigField f;
  f.Key = key;
  f.Label = label;
  f.Text = index >= 0 && index < choices.size() ? choices[index] : QString();
  f.Value = value;
  f.Kind = TFieldKind::Choice;
  f.Editable = true;
  f.Choices = choices;
  return f;
}

TConfigField NumberField(const QString& key, const QString& label, const QString& text,
                         double value, std::optional<double> min, std::optional<double> max) {
  TConfigField f;
  f.Key = key;
  f.Label = label;
  f.Text = text;
  f.Value = value;
  f.Kind = TFieldKind::Number;
  f.Editable = true;
  f.Min = min;
  f.Max = max;
  return f;
}

QString BareLabel(const QString& label) {
  QString bare = label.trimmed();
  if (bare.endsWith(u':')) bare.chop(1);
  return bare.trimmed();
}

TConfigField FixedField(const QString& key, const QString& label, const QString& text) {
  TConfigField f;
  f.Key = key;
  f.Label = label;
  f.Text = text;
  return f;
}

TConfigReportRow FieldRow(const TConfigDescription& d, const char* key) {
  const TConfigField* f = d.Find(QString::fromLatin1(key));
  return f ? TConfigReportRow{f->Label, f->Text, QString(), 1.0} : TConfigReportRow{};
}

namespace {

bool IsKr713x0Row(int row) { return row >= kRowKR71300 && row <= kRowKR71900; }

}  // namespace

TConfigDescription DescribeConfig(int row, const TDeviceRecord& record, const QString& language,
                                  int tempUnit) {
  if (IsKr713x0Row(row)) return DescribeKr713x0(row, record, language, tempUnit);
  if (row == kRowK38R71400) return DescribeK38r71400(row, record, language, tempUnit);
  if (row == kRowKR71100) return DescribeKr71100(row, record, language, tempUnit);
  if (row == kRowK38R72100) return DescribeK38r72100(row, record, language, tempUnit);
  TConfigDescription d;
  d.Row = row;
  d.Language = language;
  d.TempUnit = tempUnit;
  return d;
}

std::vector<TConfigReportRow> ReportRows(const TConfigDescription& description) {
  if (IsKr713x0Row(description.Row)) return Kr713x0ReportRows(description);
  if (description.Row == kRowK38R71400) return K38r71400ReportRows(description);
  if (description.Row == kRowKR71100) return Kr71100ReportRows(description);
  if (description.Row == kRowK38R72100) return K38r72100ReportRows(description);
  return {};
}

std::vector<TConfigReportRow> ReportExtraRows(const TConfigDescription& description) {
  if (description.Row == kRowKR71100) return Kr71100CharacteristicRows(description);
  return {};
}
