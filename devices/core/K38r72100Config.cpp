// The configuration of the K38R72100 as data: what its window shows for a
// record (the sensor table's lists, the range as its edits hold it, the
// extra rows of its wiring) and the lines of its report.
#include <algorithm>

#include "ConfigTexts.h"
#include "DeviceTable.h"
#include "K38r72100Strings.h"
#include "K38r72100Tables.h"
#include "NumberText.h"

namespace {

// Unit of the range lines, by sensor code.
QString RangeLineUnit(uint8_t code) {
  if (code == 8) return QStringLiteral(" %");
  if (code == 9 || code == 10) return QStringLiteral(" mV");
  if (code == kK72ResistanceCode) return QStringLiteral(" Ohm");
  return QStringLiteral(" °C");
}

// What a spin edit with one decimal shows for `value` within [low, high].
double SpinValue(double value, double low, double high) {
  auto round = [](double v) { return QString::number(v, 'f', 1).toDouble(); };
  return std::clamp(round(value), round(low), round(high));
}

}  // namespace

TConfigDescription DescribeK38r72100(int row, const TDeviceRecord& record,
                                     const QString& language, int tempUnit) {
  const TConfigTexts texts(K38r72100Strings(), language);
  TConfigDescription d;
  d.Row = row;
  d.Model = QStringLiteral("K38R72100");
  d.Language = language;
  d.TempUnit = tempUnit;  // the model shows °C only
  const TParamSet& set = record.Pc;

  d.Fields.push_back(TagField(record, texts));

  // A code no row has shows the first row.
  QStringList sensors;
  for (const TK72Sensor& s : K72Sensors()) sensors << s.Name(language);
  const int sensorIndex = std::max(0, K72SensorIndexForCode(set.SensorCode));
  const TK72Sensor& sensor = K72Sensors()[static_cast<size_t>(sensorIndex)];
  d.Fields.push_back(ChoiceField(QStringLiteral("sensor"), texts["rssensor"], sensors, sensorIndex,
                                 int(sensor.Code)));

  QStringList connections;
  for (const QString& key : K72ConnectionKeys(sensor.Class))
    connections << texts[key.toLatin1().constData()];
  const int connection = K72ConnectionItem(sensor.Class, set.Connection);
  d.Fields.push_back(ChoiceField(QStringLiteral("connection"), texts["rskompensation"],
                                 connections, connection,
                                 int(K72ConnectionCode(sensor.Class, connection))));

  // The extra rows the wiring has, in the user's notation with one decimal;
  // the value kept is the one shown.
  auto extraRow = [&](const char* key, const char* label, float value, const char* unit) {
    const QString shown = FormatNumber(double{value}, 1);
    const float kept = static_cast<float>(ParseNumber(shown).value_or(0.0));
    d.Fields.push_back(NumberField(QString::fromLatin1(key), texts[label],
                                   shown + " " + QString::fromUtf8(unit), kept, std::nullopt,
                                   std::nullopt));
  };
  if (sensor.Class == TK72Class::Resistance && connection == kK72TwoWire)
    extraRow("line_resistance", "rsofs2wire", set.Ofs2Wire, "Ohm");
  if (sensor.Class == TK72Class::Thermocouple && connection == kK72ManualCompensation)
    extraRow("cold_junction", "rsmantemp", set.ManTemp, "°C");

  // The edits hold the range within the sensor's limits; the values they
  // show are the ones kept.
  d.Fields.push_back(FixedField(QStringLiteral("range"), texts["rsmessbereich"]));
  const TK72Limits limits = K72RangeLimits(sensor);
  const QString unit = RangeLineUnit(sensor.Code);
  const double start = SpinValue(set.StartTemp, limits.StartMin, limits.StartMax);
  const double end = SpinValue(set.EndTemp, limits.EndMin, limits.EndMax);
  d.Fields.push_back(NumberField(QStringLiteral("range_start"), texts["rsmessbereichsanfang"],
                                 QString::asprintf("%.1f", start) + unit, float(start),
                                 limits.StartMin, limits.StartMax));
  d.Fields.push_back(NumberField(QStringLiteral("range_end"), texts["rsmessbereichsende"],
                                 QString::asprintf("%.1f", end) + unit, float(end),
                                 limits.EndMin, limits.EndMax));

  // Output codes 8 ... 15 have no item: the first is shown and kept.
  QStringList outputs;
  for (const TK72Output& o : K72Outputs()) outputs << QString::fromLatin1(o.Text);
  const int output = K72OutputForCode(set.Ausgang) ? set.Ausgang & 0x0F : 0;
  d.Fields.push_back(
      ChoiceField(QStringLiteral("output"), texts["rsausgang"], outputs, output, output));
  const int characteristic = set.Kennlinie & 1;
  d.Fields.push_back(ChoiceField(QStringLiteral("characteristic"), texts["rskennlinie"],
                                 {texts["rssteigend"], texts["rsfallend"]}, characteristic,
                                 characteristic));
  const TK72Output& o = K72Outputs()[static_cast<size_t>(output)];
  const int onError = set.Fehler & 1;
  d.Fields.push_back(ChoiceField(QStringLiteral("on_error"), texts["rsbeifehler"],
                                 {QString::fromLatin1(o.ErrorHigh), QString::fromLatin1(o.ErrorLow)},
                                 onError, onError));
  return d;
}

std::vector<TConfigReportRow> K38r72100ReportRows(const TConfigDescription& d) {
  const TConfigReportRow blank;
  std::vector<TConfigReportRow> rows{blank, FieldRow(d, "sensor"), FieldRow(d, "connection")};
  for (const char* extra : {"line_resistance", "cold_junction"})
    if (d.Find(QString::fromLatin1(extra))) rows.push_back(FieldRow(d, extra));
  rows.insert(rows.end(), {blank, FieldRow(d, "range"), FieldRow(d, "range_start"),
                           FieldRow(d, "range_end"), blank, FieldRow(d, "output"),
                           FieldRow(d, "characteristic"), FieldRow(d, "on_error")});
  return rows;
}
