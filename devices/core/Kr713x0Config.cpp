// The configuration of the KR71300 / KR71500 / KR71700 / KR71900 as data:
// what their window shows for a record, from the same tables it fills its
// lists from, and the lines of its report.
#include <array>

#include "ConfigTexts.h"
#include "Kr713x0RangeLists.h"
#include "Kr713x0Strings.h"
#include "Kr713x0Tables.h"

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
  const TConfigTexts texts(Kr713x0Strings(), language);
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
