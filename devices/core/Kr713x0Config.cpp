// The configuration of the KR71300 / KR71500 / KR71700 / KR71900 as data:
// what their window shows for a record, from the same tables it fills its
// lists from, and the lines of its report.
#include <array>

#include "ConfigTexts.h"
#include "Kr713x0RangeLists.h"
#include "Kr713x0Strings.h"
#include "Kr713x0Tables.h"
#include "RecordHelpers.h"

namespace {

const TKr713x0ModelInfo& InfoForRow(int row) {
  for (TKr713x0Model m : {TKr713x0Model::Kr71300, TKr713x0Model::Kr71500, TKr713x0Model::Kr71700,
                          TKr713x0Model::Kr71900})
    if (Kr713x0Info(m).DeviceRow == row) return Kr713x0Info(m);
  return Kr713x0Info(TKr713x0Model::Kr71300);
}

QString ModelName(const TKr713x0ModelInfo& info) {
  return QString::fromLatin1(info.UnitName).toUpper();
}

// A range list as a number field: the entry selected, its limits in the
// display unit and the entries as the values it allows.
TConfigField RangeField(const QString& key, const QString& label, const TRangeList& list,
                        int index, float celsius, const QString& unit) {
  const QString shown = index >= 0 && index < list.Texts.size() ? list.Texts[index] : QString();
  std::optional<double> min, max;
  if (!list.Texts.isEmpty()) {
    min = list.Texts.first().toDouble();
    max = list.Texts.last().toDouble();
  }
  TConfigField f = NumberField(key, label, shown + " " + unit, celsius, min, max);
  f.Choices = list.Texts;
  return f;
}

}  // namespace

TConfigDescription DescribeKr713x0(int row, const TDeviceRecord& record, const QString& language,
                                   int tempUnit) {
  const TKr713x0ModelInfo& info = InfoForRow(row);
  const TConfigTexts& texts = ConfigTextsFor(Kr713x0Strings(), language);
  const QString unit = ConfigTempUnitText(tempUnit);

  TConfigDescription d;
  d.Row = row;
  d.Model = ModelName(info);
  d.Language = language;
  d.TempUnit = tempUnit;

  // A device running on its DIP switches is shown with that set.
  TParamSet set = record.Pc;
  if (record.Mode == 0) {
    set.SensorCode = record.DipSet.SensorCode;
    set.Connection = record.DipSet.Connection;
    set.StartTemp = record.DipSet.StartTemp;
    set.EndTemp = record.DipSet.EndTemp;
    set.Kennlinie = record.DipSet.Kennlinie;
    set.Ausgang = record.DipSet.Ausgang;
    set.Fehler = record.DipSet.Fehler;
  }

  d.Fields.push_back(TagField(record, texts));

  QStringList sensors;
  for (const TSensorEntry& s : info.Sensors) sensors << s.Name(language);
  const int sensorIndex = SensorIndexForCode(info, set.SensorCode);
  d.Fields.push_back(ChoiceField(QStringLiteral("sensor"), texts["rssensor"], sensors, sensorIndex,
                                 int(set.SensorCode)));

  QStringList connections;
  for (const TConnectionItem& item : info.Connections) connections << texts[item.Key];
  const int connectionIndex = ConnectionIndexForCode(info, set.Connection);
  d.Fields.push_back(ChoiceField(QStringLiteral("connection"), texts["rskompensation"], connections,
                                 connectionIndex,
                                 int(ConnectionCodeForIndex(info, connectionIndex))));

  d.Fields.push_back(FixedField(QStringLiteral("range"), texts["rsmessbereich"]));
  if (sensorIndex >= 0) {
    // The lists offer what the sensor measures; a stored value they lack
    // falls back to the first start or the last end, as the window shows.
    const TRangeSelection sel =
        BuildRangeLists(info, info.Sensors[sensorIndex], tempUnit, set.StartTemp, set.EndTemp);
    d.Fields.push_back(RangeField(QStringLiteral("range_start"), texts["rsmessbereichsanfang"],
                                  sel.Start, sel.StartIndex, sel.StartTemp, unit));
    d.Fields.push_back(RangeField(QStringLiteral("range_end"), texts["rsmessbereichsende"],
                                  sel.End, sel.EndIndex, sel.EndTemp, unit));
  } else {
    // No sensor of the model: no lists to choose from.
    d.Fields.push_back(NumberField(QStringLiteral("range_start"), texts["rsmessbereichsanfang"],
                                   DisplayTempText(set.StartTemp, tempUnit) + " " + unit,
                                   set.StartTemp, std::nullopt, std::nullopt));
    d.Fields.push_back(NumberField(QStringLiteral("range_end"), texts["rsmessbereichsende"],
                                   DisplayTempText(set.EndTemp, tempUnit) + " " + unit,
                                   set.EndTemp, std::nullopt, std::nullopt));
  }

  QStringList outputs;
  for (const char* o : kKr713x0Outputs) outputs << QString::fromLatin1(o);
  const int output = Kr713x0OutputIndex(set.Ausgang & 0x0F);
  d.Fields.push_back(
      ChoiceField(QStringLiteral("output"), texts["rsausgang"], outputs, output, output));

  const int characteristic = set.Kennlinie & 1;
  d.Fields.push_back(ChoiceField(QStringLiteral("characteristic"), texts["rskennlinie"],
                                 {texts["rssteigend"], texts["rsfallend"]}, characteristic,
                                 characteristic));

  const int onError = set.Fehler & 1;
  const QStringList errorItems{QString::fromLatin1(kKr713x0ErrorItems[output][0]),
                               QString::fromLatin1(kKr713x0ErrorItems[output][1])};
  d.Fields.push_back(ChoiceField(QStringLiteral("on_error"), texts["rsbeifehler"], errorItems,
                                 onError, onError));
  return d;
}

std::vector<TConfigReportRow> Kr713x0ReportRows(const TConfigDescription& d) {
  auto row = [&d](const char* key) { return FieldRow(d, key); };
  const TConfigReportRow blank;
  // On paper the spacer between the compensation and the range is left out.
  const TConfigReportRow closeSpacer{{}, {}, {}, 0.0};
  return {blank,          row("sensor"),    row("connection"), closeSpacer,
          row("range"),   row("range_start"), row("range_end"), blank,
          row("output"),  row("characteristic"), row("on_error")};
}

// --- Changing a field ---------------------------------------------------------

namespace {

// The record as the window holds it once it shows it: the DIP set of a device
// running on its switches taken over, the connection of the entry shown, the
// range moved into the lists, the codes as the items show them.
void HoldAsShown(const TKr713x0ModelInfo& info, TDeviceRecord& r, int tempUnit) {
  if (r.Mode == 0) TakeOverDipSet(r);
  r.Pc.Connection = ConnectionCodeForIndex(info, ConnectionIndexForCode(info, r.Pc.Connection));
  const int sensor = SensorIndexForCode(info, r.Pc.SensorCode);
  if (sensor >= 0) {
    const TRangeSelection sel = BuildRangeLists(info, info.Sensors[sensor], tempUnit,
                                                r.Pc.StartTemp, r.Pc.EndTemp);
    r.Pc.StartTemp = sel.StartTemp;
    r.Pc.EndTemp = sel.EndTemp;
  }
  r.Pc.Ausgang = static_cast<uint8_t>(Kr713x0OutputIndex(r.Pc.Ausgang & 0x0F));
  r.Pc.Kennlinie &= 1;
  r.Pc.Fehler &= 1;
}

}  // namespace

std::optional<QString> SetKr713x0Field(int row, TDeviceRecord& record, const QString& key,
                                       const QString& value, const QString& language,
                                       int tempUnit) {
  const TKr713x0ModelInfo& info = InfoForRow(row);
  TDeviceRecord r = record;
  HoldAsShown(info, r, tempUnit);
  const TConfigDescription d = DescribeKr713x0(row, r, language, tempUnit);
  const TConfigField* field = d.Find(key);
  if (!field || !field->Editable) return UnknownFieldMessage(d, key);

  if (key == QLatin1String("tag")) {
    if (value.size() > field->MaxLength)
      return ConfigMessage(language, "rszulang").arg(key).arg(field->MaxLength);
    SetFixedText(r.Messstelle, value);
    record = r;
    return std::nullopt;
  }

  const int sensorIndex = SensorIndexForCode(info, r.Pc.SensorCode);
  if (key == QLatin1String("range_start") || key == QLatin1String("range_end")) {
    const std::optional<double> number = ConfigNumber(value);
    if (!number) return ConfigMessage(language, "rskeinezahlfeld").arg(key, value.trimmed());
    // The lists offer whole numbers in the shown unit; only their entries
    // can be chosen.
    int entry = -1;
    for (int i = 0; i < field->Choices.size(); ++i)
      if (field->Choices[i].toDouble() == *number) entry = i;
    if (entry < 0 || sensorIndex < 0) return NoChoiceMessage(*field, language, value);
    const float celsius = FromDisplayTempF(field->Choices[entry].toFloat(), tempUnit);
    float start = r.Pc.StartTemp, end = r.Pc.EndTemp;
    (key == QLatin1String("range_start") ? start : end) = celsius;
    // A span exactly equal to the minimum is accepted.
    const TSensorEntry& sensor = info.Sensors[sensorIndex];
    if (sensor.MinSpan > end - start) {
      const QString unit = " " + ConfigTempUnitText(tempUnit);
      return ConfigMessage(language, "rsspannezuklein")
          .arg(key, DisplayTempText(start, tempUnit) + unit, DisplayTempText(end, tempUnit) + unit,
               QString::number(ToDisplaySpanF(sensor.MinSpan, tempUnit)) + unit);
    }
    r.Pc.StartTemp = start;
    r.Pc.EndTemp = end;
    record = r;
    return std::nullopt;
  }

  // The lists: a text in any of the three languages, or the code.
  std::vector<TConfigDescription> languages;
  for (const char* l : {"de_DE", "en_EN", "fr_FR"})
    languages.push_back(DescribeKr713x0(row, r, QString::fromLatin1(l), tempUnit));
  std::function<int(int)> codeOf = [](int i) { return i; };
  if (key == QLatin1String("sensor"))
    codeOf = [&info](int i) { return int(info.Sensors[static_cast<size_t>(i)].Code); };
  if (key == QLatin1String("connection"))
    codeOf = [&info](int i) { return int(ConnectionCodeForIndex(info, i)); };
  const int item = ChoiceIndex(languages, key, value, codeOf);
  if (item < 0) return NoChoiceMessage(*field, language, value);

  if (key == QLatin1String("sensor")) {
    // As the window's sensor change: the connection list is filled again
    // and keeps its entry, the range lists offer what the sensor measures.
    const TSensorEntry& sensor = info.Sensors[static_cast<size_t>(item)];
    r.Pc.SensorCode = sensor.Code;
    const TConnectionRestore restore =
        RestoreConnection(info, ConnectionIndexForCode(info, r.Pc.Connection));
    if (restore.SetCode) r.Pc.Connection = restore.Code;
    const TRangeSelection sel =
        BuildRangeLists(info, sensor, tempUnit, r.Pc.StartTemp, r.Pc.EndTemp);
    r.Pc.StartTemp = sel.StartTemp;
    r.Pc.EndTemp = sel.EndTemp;
  } else if (key == QLatin1String("connection")) {
    r.Pc.Connection = ConnectionCodeForIndex(info, item);
  } else if (key == QLatin1String("output")) {
    r.Pc.Ausgang = static_cast<uint8_t>(item);
  } else if (key == QLatin1String("characteristic")) {
    r.Pc.Kennlinie = static_cast<uint8_t>(item);
  } else if (key == QLatin1String("on_error")) {
    r.Pc.Fehler = static_cast<uint8_t>(item);
  } else {
    return UnknownFieldMessage(d, key);
  }
  record = r;
  return std::nullopt;
}

void ShowKr713x0Config(int row, TDeviceRecord& record) {
  HoldAsShown(InfoForRow(row), record, 0);
}
