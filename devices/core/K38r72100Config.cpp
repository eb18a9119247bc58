// The configuration of the K38R72100 as data: what its window shows for a
// record (the sensor table's lists, the range as its edits hold it, the
// extra rows of its wiring) and the lines of its report.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "ConfigTexts.h"
#include "DeviceTable.h"
#include "K38r72100Strings.h"
#include "K38r72100Tables.h"
#include "NumberText.h"
#include "RecordHelpers.h"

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
  const TConfigTexts& texts = ConfigTextsFor(K38r72100Strings(), language);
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

// --- Changing a field ---------------------------------------------------------

namespace {

// A sensor chosen in the list: wirings and compensations take the record's
// connection code as their item (the one-item lists of mV and potentiometer
// item 0, a code the list lacks item 0), and the range edits clamp the
// record's range into the sensor's limits.
void ChooseSensor(TDeviceRecord& r, const TK72Sensor& sensor) {
  r.Pc.SensorCode = sensor.Code;
  const int count = static_cast<int>(K72ConnectionKeys(sensor.Class).size());
  const bool codeIsItem =
      sensor.Class == TK72Class::Resistance || sensor.Class == TK72Class::Thermocouple;
  const int wanted = codeIsItem ? r.Pc.Connection : 0;
  const int item = wanted >= 0 && wanted < count ? wanted : 0;
  r.Pc.Connection = K72ConnectionCode(sensor.Class, item);
  const TK72Limits limits = K72RangeLimits(sensor);
  r.Pc.StartTemp = static_cast<float>(SpinValue(r.Pc.StartTemp, limits.StartMin, limits.StartMax));
  r.Pc.EndTemp = static_cast<float>(SpinValue(r.Pc.EndTemp, limits.EndMin, limits.EndMax));
}

// The record as the window holds it once it shows it, but for the tag, which
// only showing a record trims (a new window keeps its blank).
void HoldAsShown(TDeviceRecord& r) {
  const TParamSet set = r.Pc;
  const TK72Sensor& sensor =
      K72Sensors()[static_cast<size_t>(std::max(0, K72SensorIndexForCode(set.SensorCode)))];
  ChooseSensor(r, sensor);
  r.Pc.Connection =
      K72ConnectionCode(sensor.Class, K72ConnectionItem(sensor.Class, set.Connection));
  auto asShown = [](float value) -> float {
    const std::optional<double> v = ParseNumber(FormatNumber(double{value}, 1));
    if (!v || std::fabs(*v) > double(std::numeric_limits<float>::max())) return 0.0f;
    return static_cast<float>(*v);
  };
  r.Pc.Ofs2Wire = asShown(set.Ofs2Wire);
  r.Pc.ManTemp = asShown(set.ManTemp);
  r.Pc.Ausgang = static_cast<uint8_t>(K72OutputForCode(set.Ausgang) ? set.Ausgang & 0x0F : 0);
  r.Pc.Kennlinie = set.Kennlinie & 1;
  r.Pc.Fehler = set.Fehler & 1;
}

QString Number(double v) { return QString::number(v, 'f', 1); }

}  // namespace

std::optional<QString> SetK38r72100Field(int row, TDeviceRecord& record, const QString& key,
                                         const QString& value, const QString& language) {
  TDeviceRecord r = record;
  HoldAsShown(r);
  const TConfigDescription d = DescribeK38r72100(row, r, language, 0);
  const TConfigField* field = d.Find(key);
  if (!field || !field->Editable) return UnknownFieldMessage(d, key);
  const TK72Sensor& sensor =
      K72Sensors()[static_cast<size_t>(std::max(0, K72SensorIndexForCode(r.Pc.SensorCode)))];

  if (key == QLatin1String("tag")) {
    if (value.size() > field->MaxLength)
      return ConfigMessage(language, "rszulang").arg(key).arg(field->MaxLength);
    SetFixedText(r.Messstelle, value);
  } else if (field->Kind == TFieldKind::Number) {
    const std::optional<double> number = ConfigNumber(value);
    if (!number || std::fabs(*number) > double(std::numeric_limits<float>::max()))
      return ConfigMessage(language, "rskeinezahlfeld").arg(key, value.trimmed());
    if (key == QLatin1String("line_resistance")) {
      r.Pc.Ofs2Wire = static_cast<float>(*number);
    } else if (key == QLatin1String("cold_junction")) {
      r.Pc.ManTemp = static_cast<float>(*number);
    } else {
      // The range edits take one decimal within the sensor's limits.
      const double shown = QString::number(*number, 'f', 1).toDouble();
      if (shown < SpinValue(*field->Min, *field->Min, *field->Max) ||
          shown > SpinValue(*field->Max, *field->Min, *field->Max))
        return ConfigMessage(language, "rsausserhalb")
            .arg(key, value.trimmed(), Number(*field->Min), Number(*field->Max));
      double start = r.Pc.StartTemp, end = r.Pc.EndTemp;
      (key == QLatin1String("range_start") ? start : end) = shown;
      if (!K72SpanValid(sensor, start, end)) {
        const QString unit = RangeLineUnit(sensor.Code);
        return ConfigMessage(language, "rsspannezuklein")
            .arg(key, Number(start) + unit, Number(end) + unit,
                 QString::number(double{sensor.Span}) + unit);
      }
      (key == QLatin1String("range_start") ? r.Pc.StartTemp : r.Pc.EndTemp) =
          static_cast<float>(shown);
    }
  } else {
    // The lists and groups: a text in any of the three languages, or the code.
    std::vector<TConfigDescription> languages;
    for (const char* l : {"de_DE", "en_EN", "fr_FR"})
      languages.push_back(DescribeK38r72100(row, r, QString::fromLatin1(l), 0));
    std::function<int(int)> codeOf = [](int i) { return i; };
    if (key == QLatin1String("sensor"))
      codeOf = [](int i) { return int(K72Sensors()[static_cast<size_t>(i)].Code); };
    if (key == QLatin1String("connection"))
      codeOf = [&sensor](int i) { return int(K72ConnectionCode(sensor.Class, i)); };
    const int item = ChoiceIndex(languages, key, value, codeOf);
    if (item < 0) return NoChoiceMessage(*field, language, value);
    if (key == QLatin1String("sensor"))
      ChooseSensor(r, K72Sensors()[static_cast<size_t>(item)]);
    else if (key == QLatin1String("connection"))
      r.Pc.Connection = K72ConnectionCode(sensor.Class, item);
    else if (key == QLatin1String("output"))
      r.Pc.Ausgang = static_cast<uint8_t>(item);  // the error item stays
    else if (key == QLatin1String("characteristic"))
      r.Pc.Kennlinie = static_cast<uint8_t>(item);
    else if (key == QLatin1String("on_error"))
      r.Pc.Fehler = static_cast<uint8_t>(item);
    else
      return UnknownFieldMessage(d, key);
  }
  record = r;
  return std::nullopt;
}

void StartK38r72100Config(TDeviceRecord& record) {
  // The first sensor, then the range 0 ... 100 as far as its edits allow.
  const TK72Sensor& sensor = K72Sensors()[0];
  ChooseSensor(record, sensor);
  const TK72Limits limits = K72RangeLimits(sensor);
  record.Pc.StartTemp = static_cast<float>(SpinValue(0.0, limits.StartMin, limits.StartMax));
  record.Pc.EndTemp = static_cast<float>(SpinValue(100.0, limits.EndMin, limits.EndMax));
}

void ShowK38r72100Config(TDeviceRecord& record) {
  // What is shown is what a save sends: a file's blanks around the tag go.
  SetFixedText(record.Messstelle, FixedTextToString(record.Messstelle).trimmed());
  HoldAsShown(record);
}
