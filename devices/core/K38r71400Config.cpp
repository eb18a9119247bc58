// The configuration of the K38R71400 as data: the DIP-switch word the
// window shows, decoded with the same tables its groups and lists come
// from, and the lines of its report.
#include <algorithm>
#include <span>

#include "ConfigTexts.h"
#include "DeviceTable.h"
#include "K38r71400Strings.h"
#include "K38r71400Tables.h"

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
  const TConfigTexts texts(K38r71400Strings(), language);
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
