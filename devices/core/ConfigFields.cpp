// The configuration of a model as data: what every family shares, and the
// dispatch to the family that describes a model's row.
#include "ConfigFields.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "ConfigTexts.h"
#include "DeviceTable.h"
#include "FrameStrings.h"
#include "RecordHelpers.h"
#include "TerminalStrings.h"

// Returns the first field with this key, or nullptr. The pointer leads into Fields, so it holds
// only while the description lives and its list is not changed.
const TConfigField* TConfigDescription::Find(const QString& key) const {
  for (const TConfigField& f : Fields)
    if (f.Key == key) return &f;
  return nullptr;
}

TConfigTexts::TConfigTexts(const ResourceUnit& modelUnit, const QString& language)
    : model_(modelUnit), terminal_(TerminalStrings()), frame_(FrameStrings()) {
  // All three units get the same language, so that a text taken from the terminal unit in
  // operator[] fits those of the model unit.
  model_.Translate(language);
  terminal_.Translate(language);
  frame_.Translate(language);
}

// Keeps one translated set per unit and language. Entries are never removed and sit behind a
// pointer, so the returned reference stays valid while the cache grows. The unit is known by its
// address, so it must stay in place as long as the program asks for its texts.
const TConfigTexts& ConfigTextsFor(const ResourceUnit& modelUnit, const QString& language) {
  static std::mutex mutex;
  static std::map<std::pair<const ResourceUnit*, QString>, std::unique_ptr<TConfigTexts>> cache;
  std::lock_guard lock(mutex);
  std::unique_ptr<TConfigTexts>& texts = cache[{&modelUnit, language}];
  // Looking up a new pair has just inserted a null pointer, which is filled here. The lock is
  // still held, so two threads asking for the same pair get the same object.
  if (!texts) texts = std::make_unique<TConfigTexts>(modelUnit, language);
  return *texts;
}

QString TConfigTexts::operator[](const char* key) const {
  // The model's own wording goes before the general terminal text of the same key.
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
  // The limit follows the size of the record's character array.
  f.MaxLength = static_cast<int>(record.Messstelle.size());
  return f;
}

TConfigField ChoiceField(const QString& key, const QString& label, const QStringList& choices,
                         int index, const QVariant& value) {
  TConfigField f;
  f.Key = key;
  f.Label = label;
  // An index outside the list, such as -1 for a code that is not in it, gives an empty text, while
  // Value still carries what the caller passed.
  f.Text = index >= 0 && index < choices.size() ? choices[index] : QString();
  f.Value = value;
  f.Kind = TFieldKind::Choice;
  f.Editable = true;
  f.Choices = choices;
  return f;
}

// The text shown and the numeric value are passed separately and must agree. A limit left empty
// stays empty in the field.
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
  // Trimmed again because a blank may stand before the colon: "Output :" becomes "Output". Only
  // one colon is removed.
  return bare.trimmed();
}

// Sets just the key and the texts; kind, value and editability keep the defaults of TConfigField.
TConfigField FixedField(const QString& key, const QString& label, const QString& text) {
  TConfigField f;
  f.Key = key;
  f.Label = label;
  f.Text = text;
  return f;
}

// A key the description lacks gives a default row instead of an error.
TConfigReportRow FieldRow(const TConfigDescription& d, const char* key) {
  const TConfigField* f = d.Find(QString::fromLatin1(key));
  return f ? TConfigReportRow{f->Label, f->Text, QString(), 1.0} : TConfigReportRow{};
}

namespace {

// A range test, so the row numbers from kRowKR71300 to kRowKR71900 must stay consecutive, with no
// other family between them.
bool IsKr713x0Row(int row) { return row >= kRowKR71300 && row <= kRowKR71900; }

}  // namespace

TConfigDescription DescribeConfig(int row, const TDeviceRecord& record, const QString& language,
                                  int tempUnit) {
  if (IsKr713x0Row(row)) return DescribeKr713x0(row, record, language, tempUnit);
  TConfigDescription d;
  if (row == kRowK38R71400) d = DescribeK38r71400(row, record, language, tempUnit);
  if (row == kRowKR71100) d = DescribeKr71100(row, record, language, tempUnit);
  if (row == kRowK38R72100) d = DescribeK38r72100(row, record, language, tempUnit);
  // A row number of zero or more shows that a family has filled the description. Otherwise row,
  // language and unit are recorded without fields, so that UnknownFieldMessage() still knows its
  // language.
  if (d.Row >= 0) return d;
  d.Row = row;
  d.Language = language;
  d.TempUnit = tempUnit;
  return d;
}

// Chooses the family by the row stored in the description, not by a separate argument. A row
// without a family gives no rows.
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

// --- Changing a field ---------------------------------------------------------

ResourceUnit& ConfigFieldStrings() {
  // The callers fill %1, %2 and so on by position, so a translation may move the placeholders but
  // must keep their numbers.
  static ResourceUnit unit(
      "configfields",
      {
          {"rsunbekanntesfeld", "Unbekanntes Feld \"%1\". Moegliche Felder: %2"},
          {"rsnichtaenderbar", "Das Feld \"%1\" kann nicht geaendert werden."},
          {"rskeineauswahl", "%1: \"%2\" ist nicht in der Liste. Moeglich: %3"},
          {"rskeinezahlfeld", "%1: \"%2\" ist keine Zahl."},
          {"rszulang", "%1: hoechstens %2 Zeichen."},
          {"rsspannezuklein", "%1: die Spanne von %2 bis %3 ist kleiner als %4."},
          {"rsausserhalb", "%1: %2 liegt nicht zwischen %3 und %4."},
      });
  return unit;
}

QString ConfigMessage(const QString& language, const char* key) {
  // Translates a copy, so the shared unit keeps its language and one caller's choice does not
  // affect another's.
  ResourceUnit unit = ConfigFieldStrings();
  unit.Translate(language);
  return unit[key];
}

QString UnknownFieldMessage(const TConfigDescription& d, const QString& key) {
  // A key that exists but is read-only gets its own message; only a key that is really unknown
  // gets the list of editable ones.
  if (const TConfigField* f = d.Find(key); f && !f->Editable)
    return ConfigMessage(d.Language, "rsnichtaenderbar").arg(key);
  QStringList keys;
  for (const TConfigField& f : d.Fields)
    if (f.Editable) keys << f.Key;
  // Both values go into one arg() call, so a "%2" typed within the key is not replaced in turn.
  return ConfigMessage(d.Language, "rsunbekanntesfeld").arg(key, keys.join(QStringLiteral(", ")));
}

// Finds the entry a user means in three passes: the text apart from case and runs of blanks, the
// text without blanks, then the number of a code. The text passes go through all languages, so an
// exact match in a later language beats a loose one in the first. The index is used without its
// language, so the lists must have the same order in each. -1 means no match.
int ChoiceIndex(const std::vector<TConfigDescription>& languages, const QString& key,
                const QString& value, const std::function<int(int)>& codeOf) {
  // The lists line their texts up with runs of blanks ("Pt 100    (TK 3850)"),
  // and a user types "Pt100": blanks do not count.
  auto bare = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
  const QString wanted = value.simplified();
  for (const TConfigDescription& d : languages) {
    const TConfigField* f = d.Find(key);
    if (!f) continue;
    for (int i = 0; i < f->Choices.size(); ++i)
      if (f->Choices[i].simplified().compare(wanted, Qt::CaseInsensitive) == 0) return i;
  }
  for (const TConfigDescription& d : languages) {
    const TConfigField* f = d.Find(key);
    if (!f) continue;
    // The whole text has to agree: "pt100(tk3850)" finds "Pt 100    (TK 3850)". An empty input is
    // kept from matching an entry made of blanks.
    for (int i = 0; i < f->Choices.size(); ++i)
      if (!bare(wanted).isEmpty() &&
          bare(f->Choices[i]).compare(bare(wanted), Qt::CaseInsensitive) == 0)
        return i;
  }
  // Numbers come last, so an entry whose text is "4" wins over the entry with code 4. If codeOf
  // gives 0, 2 and 5 for three entries, "5" returns index 2.
  bool isNumber = false;
  const int code = wanted.toInt(&isNumber);
  if (!isNumber || languages.empty()) return -1;
  const TConfigField* f = languages.front().Find(key);
  for (int i = 0; f && i < f->Choices.size(); ++i)
    if (codeOf(i) == code) return i;
  return -1;
}

QString NoChoiceMessage(const TConfigField& field, const QString& language, const QString& value) {
  QStringList items;
  for (const QString& c : field.Choices) items << c.simplified();
  return ConfigMessage(language, "rskeineauswahl")
      .arg(field.Key, value.trimmed(), items.join(QStringLiteral("; ")));
}

// Reads a number with decimal comma or point, whatever the system's locale. A comma is never a
// thousands separator: "1,000" is 1, and "1.234,5" becomes "1.234.5" and is refused.
std::optional<double> ConfigNumber(const QString& text) {
  QString t = text.trimmed();
  t.replace(u',', u'.');
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  // The conversion also accepts words such as "inf" and "nan", which are no usable setting.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Tries the whole entry text first and then the number alone, so "50", "50,0" and "50 °C" all find
// the entry "50 °C". Returns -1 when neither matches.
int RangeEntryIndex(const QStringList& entries, const QString& value) {
  const QString wanted = value.simplified();
  for (int i = 0; i < entries.size(); ++i)
    if (entries[i].simplified().compare(wanted, Qt::CaseInsensitive) == 0) return i;
  // A number alone, or with the unit the entries carry.
  QString number = wanted;
  for (const QString& unit : {QStringLiteral("°C"), QStringLiteral("°F"), QStringLiteral("K")})
    if (number.endsWith(unit)) number = number.chopped(unit.size()).trimmed();
  const std::optional<double> v = ConfigNumber(number);
  if (!v) return -1;
  // Only the part of the entry before its first blank is read as a number; entries where that is
  // no number are passed over.
  for (int i = 0; i < entries.size(); ++i)
    if (const std::optional<double> e = ConfigNumber(entries[i].section(u' ', 0, 0)); e && *e == *v)
      return i;
  return -1;
}

// Rows not named here leave the record as it is.
void StartNewConfig(int row, TDeviceRecord& record) {
  // The KR713x0 defaults are what their windows start with.
  if (row == kRowK38R71400) StartK38r71400Config(record);
  if (row == kRowK38R72100) StartK38r72100Config(record);
  if (row == kRowKR71100) StartKr71100Config(record);
}

void ShowConfigRecord(int row, TDeviceRecord& record) {
  if (IsKr713x0Row(row)) ShowKr713x0Config(row, record);
  if (row == kRowK38R71400) ShowK38r71400Config(record);
  if (row == kRowK38R72100) ShowK38r72100Config(record);
  if (row == kRowKR71100) ShowKr71100Config(record);
}

// Hands the change to the family of the row; a returned text is the message for the user. Only the
// KR713x0 family is given the temperature unit.
std::optional<QString> SetConfigField(int row, TDeviceRecord& record, const QString& key,
                                      const QString& value, const QString& language,
                                      int tempUnit) {
  if (IsKr713x0Row(row))
    return SetKr713x0Field(row, record, key, value, language, tempUnit);
  if (row == kRowK38R71400) return SetK38r71400Field(row, record, key, value, language);
  if (row == kRowK38R72100) return SetK38r72100Field(row, record, key, value, language);
  if (row == kRowKR71100) return SetKr71100Field(row, record, key, value, language);
  // No family describes this row, so every key is refused.
  return ConfigMessage(language, "rsnichtaenderbar").arg(key);
}

// Lists the fields that differ, matched by key: first those of `a` in its order, then those only
// `b` has. Texts are compared too, so both descriptions should be in the same language. The
// results point into `a` and `b`, which must outlive them.
std::vector<TFieldDifference> DiffFields(const TConfigDescription& a, const TConfigDescription& b) {
  std::vector<TFieldDifference> result;
  for (const TConfigField& fa : a.Fields) {
    const TConfigField* fb = b.Find(fa.Key);
    if (fb && fb->Text == fa.Text && fb->Value == fa.Value) continue;
    // Here fb is null when `b` lacks the field, which counts as a difference.
    result.push_back({fa.Key, fa.Label, &fa, fb});
  }
  for (const TConfigField& fb : b.Fields)
    if (!a.Find(fb.Key)) result.push_back({fb.Key, fb.Label, nullptr, &fb});
  return result;
}
