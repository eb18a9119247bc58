// The configuration of the K38R71400 as data: the DIP-switch word the
// window shows, decoded with the same tables its groups and lists come
// from, and the lines of its report.
#include <algorithm>
#include <span>

#include "ConfigTexts.h"
#include "DeviceTable.h"
#include "K38r71400Strings.h"
#include "K38r71400Tables.h"
#include "RecordHelpers.h"

namespace {

// A range list of the model as a choice: its texts, the entry of `code`
// selected (the first when none has it, as the window selects), the code as
// the value.
TConfigField RangeField(const QString& key, const QString& label,
                        const std::vector<TK38RangeEntry>& list, uint8_t code) {
  const QStringList texts = K38ListTexts(list);
  const int index = texts.isEmpty() ? -1 : K38IndexOfCode(list, code);
  const int shownCode = index >= 0 ? list[index].Code : 0;
  return ChoiceField(key, label, texts, index, shownCode);
}

QStringList Items(const TConfigTexts& texts, std::span<const char* const> keys) {
  QStringList items;
  for (const char* k : keys) items << texts[k];
  return items;
}

}  // namespace

TConfigDescription DescribeK38r71400(int row, const TDeviceRecord& record,
                                     const QString& language, int tempUnit) {
  const TConfigTexts& texts = ConfigTextsFor(K38r71400Strings(), language);
  TConfigDescription d;
  d.Row = row;
  d.Model = QStringLiteral("K38R71400");
  d.Language = language;
  d.TempUnit = tempUnit;  // the model shows °C only

  // Switches that are not all OFF rule the device: the window shows their
  // setting, else the word of the PC mode.
  const uint32_t word = K38ShownWord(record.Info20, record.DipWord);
  const TK38WordFields w = K38DecodeWord(word);

  d.Fields.push_back(TagField(record, texts));
  d.Fields.push_back(ChoiceField(QStringLiteral("sensor"), texts["rssensor"],
                                 Items(texts, kK38SensorKeys), w.Sensor, w.Sensor));
  d.Fields.push_back(ChoiceField(QStringLiteral("connection"), texts["rskompensation"],
                                 Items(texts, K38CompensationKeys(w.Sensor)), w.Compensation,
                                 w.Compensation));
  d.Fields.push_back(FixedField(QStringLiteral("range"), texts["rstemperaturmessbereich"]));
  d.Fields.push_back(RangeField(QStringLiteral("range_start"), texts["rsmessbereichsanfang"],
                                K38StartList(w.Sensor), w.StartCode));
  d.Fields.push_back(RangeField(QStringLiteral("range_end"), texts["rsmessbereichsende"],
                                K38EndList(w.Sensor), w.EndCode));
  QStringList outputs;
  for (const char* o : kK38Outputs) outputs << QString::fromLatin1(o);
  const int output = std::clamp(w.Output, 0, 3);
  d.Fields.push_back(
      ChoiceField(QStringLiteral("output"), texts["rsausgang"], outputs, w.Output, w.Output));
  d.Fields.push_back(ChoiceField(QStringLiteral("characteristic"), texts["rskennlinie"],
                                 {texts["rssteigend"], texts["rsfallend"]}, w.Kennlinie,
                                 w.Kennlinie));
  d.Fields.push_back(ChoiceField(QStringLiteral("on_error"), texts["rsbeifehler"],
                                 {QString::fromLatin1(kK38ErrorItems[output][0]),
                                  QString::fromLatin1(kK38ErrorItems[output][1])},
                                 w.Fehler, w.Fehler));
  TConfigField switches = FixedField(QStringLiteral("switches"), BareLabel(texts["rsdipschalter"]));
  switches.Value = QVariant::fromValue(static_cast<uint>(word));
  d.Fields.push_back(switches);
  return d;
}

std::vector<TConfigReportRow> K38r71400ReportRows(const TConfigDescription& d) {
  auto row = [&d](const char* key) { return FieldRow(d, key); };
  const TConfigReportRow blank;
  return {blank,        row("sensor"),    row("connection"),     blank,
          row("range"), row("range_start"), row("range_end"),    blank,
          row("output"), row("characteristic"), row("on_error")};
}

// --- Changing a field ---------------------------------------------------------

namespace {

// The window's controls as they stand once it shows the record: the word the
// device runs on decoded, the range entries of their codes selected.
TK38Selection ShownSelection(const TDeviceRecord& r) {
  const TK38WordFields f = K38DecodeWord(K38ShownWord(r.Info20, r.DipWord));
  TK38Selection s;
  s.Sensor = f.Sensor;
  s.Compensation = f.Compensation;
  auto entryText = [](const std::vector<TK38RangeEntry>& list, uint8_t code) {
    const QStringList texts = K38ListTexts(list);
    return texts.value(K38IndexOfCode(list, code));
  };
  s.StartText = entryText(K38StartList(f.Sensor), f.StartCode);
  s.EndText = entryText(K38EndList(f.Sensor), f.EndCode);
  s.Output = f.Output;
  s.Kennlinie = f.Kennlinie;
  s.Fehler = f.Fehler;
  return s;
}

// A sensor item chosen: the compensation keeps its item, each range list keeps
// the entry of the same text if the new sensor's list has it, else its first.
void ChooseSensor(TK38Selection& s, int sensor) {
  s.Sensor = sensor;
  auto keep = [](const std::vector<TK38RangeEntry>& list, const QString& remembered) {
    const QStringList texts = K38ListTexts(list);
    return texts.contains(remembered) ? remembered : texts.value(0);
  };
  s.StartText = keep(K38StartList(sensor), s.StartText);
  s.EndText = keep(K38EndList(sensor), s.EndText);
}

}  // namespace

std::optional<QString> SetK38r71400Field(int row, TDeviceRecord& record, const QString& key,
                                         const QString& value, const QString& language) {
  TDeviceRecord r = record;
  TK38Selection s = ShownSelection(r);
  r.DipWord = K38ConfigWord(s);
  const TConfigDescription d = DescribeK38r71400(row, r, language, 0);
  const TConfigField* field = d.Find(key);
  if (!field || !field->Editable) return UnknownFieldMessage(d, key);

  if (key == QLatin1String("tag")) {
    if (value.size() > field->MaxLength)
      return ConfigMessage(language, "rszulang").arg(key).arg(field->MaxLength);
    SetFixedText(r.Messstelle, value);
    record = r;
    return std::nullopt;
  }

  if (key == QLatin1String("range_start") || key == QLatin1String("range_end")) {
    const int entry = RangeEntryIndex(field->Choices, value);
    if (entry < 0) return NoChoiceMessage(*field, language, value);
    QString start = s.StartText, end = s.EndText;
    (key == QLatin1String("range_start") ? start : end) = field->Choices[entry];
    if (!K38SpanValid(start, end))
      return ConfigMessage(language, "rsspannezuklein")
          .arg(key, start, end, QStringLiteral("%1 K").arg(kK38MinSpan));
    s.StartText = start;
    s.EndText = end;
  } else {
    // The groups: a text in any of the three languages, or the item's number.
    std::vector<TConfigDescription> languages;
    for (const char* l : {"de_DE", "en_EN", "fr_FR"})
      languages.push_back(DescribeK38r71400(row, r, QString::fromLatin1(l), 0));
    const int item = ChoiceIndex(languages, key, value, [](int i) { return i; });
    if (item < 0) return NoChoiceMessage(*field, language, value);
    if (key == QLatin1String("sensor")) ChooseSensor(s, item);
    else if (key == QLatin1String("connection")) s.Compensation = item;
    else if (key == QLatin1String("output")) s.Output = item;
    else if (key == QLatin1String("characteristic")) s.Kennlinie = item;
    else if (key == QLatin1String("on_error")) s.Fehler = item;
    else return UnknownFieldMessage(d, key);
  }
  // The window keeps the word of what its controls show.
  r.DipWord = K38ConfigWord(s);
  record = r;
  return std::nullopt;
}

void StartK38r71400Config(TDeviceRecord& record) {
  // The first sensor and compensation, the range 0 ... 100 °C, every group on
  // its first item.
  TK38Selection s;
  s.Sensor = 0;
  s.Compensation = 0;
  s.StartText = QStringLiteral("0 °C");
  s.EndText = QStringLiteral("100 °C");
  record.DipWord = K38ConfigWord(s);
}

void ShowK38r71400Config(TDeviceRecord& record) {
  record.DipWord = K38ConfigWord(ShownSelection(record));
}
