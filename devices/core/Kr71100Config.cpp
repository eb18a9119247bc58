// The configuration of the KR71100 as data: what its window shows for a
// record (the lists for the record's firmware, the ranges as its edits hold
// them, the extra rows its wiring has), its report's lines and the page of
// the editable characteristic.
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "ConfigTexts.h"
#include "DeviceTable.h"
#include "Kr71100Record.h"
#include "Kr71100Strings.h"
#include "Kr71100Tables.h"
#include "RecordHelpers.h"
#include "Temperature.h"

namespace {

// What a spin edit with `decimals` decimals shows for `value` within
// [low, high]: rounded first, then held within the (rounded) limits.
double SpinValue(double value, double low, double high, int decimals) {
  auto round = [decimals](double v) { return QString::number(v, 'f', decimals).toDouble(); };
  return std::clamp(round(value), round(low), round(high));
}

QString OneDecimal(double value) { return QString::asprintf("%.1f", value); }

// The list texts name the program's current language; those of the wanted
// language take their place.
QString Relabelled(const QString& item, const QString& current, const QString& wanted) {
  return item.endsWith(current) ? item.left(item.size() - current.size()) + wanted : item;
}

// A point the characteristic does not use (1.0e37), or one whose value is no
// number at all, gives an empty row.
bool PointShown(const TCharPoint& point) {
  return std::isfinite(point.Value) && point.Value <= 1.0e36f;
}

// The catalogs translate the temperature column's title without its unit;
// the table always holds °C.
QString TemperatureColumnTitle(const QString& translated) {
  return translated.contains('[') ? translated : translated + QString::fromUtf8(" [°C]");
}

}  // namespace

TConfigDescription DescribeKr71100(int row, const TDeviceRecord& record, const QString& language,
                                   int tempUnit) {
  const TConfigTexts& texts = ConfigTextsFor(Kr71100Strings(), language);
  const QLocale locale;  // the edits show numbers in the user's notation
  const QString tempText = ConfigTempUnitText(tempUnit);
  TConfigDescription d;
  d.Row = row;
  d.Model = QStringLiteral("KR71100");
  d.Language = language;
  d.TempUnit = tempUnit;

  // A device running on its DIP switches is shown with that set; the line
  // resistance, cold junction and output range stay the record's own.
  const TKr71100Shown shown = Kr71100SettingsToShow(record);
  TDeviceRecord r = record;
  r.Pc.SensorCode = shown.SensorCode;
  r.Pc.Connection = shown.Connection;
  r.Pc.StartTemp = shown.Start;
  r.Pc.EndTemp = shown.End;
  if (!shown.FromSwitches) {
    r.OutBegin = shown.OutBegin;
    r.OutEnd = shown.OutEnd;
  }

  d.Fields.push_back(TagField(record, texts));

  const TKr71100SensorList list = BuildKr71100SensorList(r.Firmware, language);
  const int sensorItem = list.ItemForCode(shown.SensorCode);
  const TKr71100Sensor* sensor = list.SensorOf(sensorItem);
  d.Fields.push_back(ChoiceField(QStringLiteral("sensor"), texts["rssensor"], list.Names,
                                 sensorItem, int(shown.SensorCode)));
  const uint8_t code = sensor ? sensor->Code : r.Pc.SensorCode;
  const bool editable = code == kKr71100CharacteristicCode;

  QStringList connections;
  int connectionItem = -1;
  if (sensor) {
    for (const TKr71100ConnectionItem& item : Kr71100Connections(sensor->Kind))
      connections << texts[item.Key];
    connectionItem = Kr71100ConnectionIndex(sensor->Kind, r.Pc.Connection);
    r.Pc.Connection = Kr71100ConnectionCode(sensor->Kind, connectionItem);
  }
  d.Fields.push_back(ChoiceField(QStringLiteral("connection"), texts["rskompensation"],
                                 connections, connectionItem, int(r.Pc.Connection)));

  // The extra rows the wiring has.
  if (sensor) {
    const TKr71100InputView view =
        Kr71100InputViewFor(*sensor, std::max(0, connectionItem), r.CharInput);
    if (view.LineResistanceRow)
      d.Fields.push_back(NumberField(QStringLiteral("line_resistance"), texts["rsofs2wire"],
                                     Kr71100ExtraRowText(r.Pc.Ofs2Wire, locale) + " Ohm",
                                     r.Pc.Ofs2Wire, std::nullopt, std::nullopt));
    if (view.ColdJunctionRow) {
      const float coldJunction = static_cast<float>(ToDisplayTemp(r.Pc.ManTemp, tempUnit));
      d.Fields.push_back(NumberField(QStringLiteral("cold_junction"), texts["rsmantemp"],
                                     Kr71100ExtraRowText(coldJunction, locale) + " " + tempText,
                                     r.Pc.ManTemp, std::nullopt, std::nullopt));
    }
  }

  d.Fields.push_back(FixedField(QStringLiteral("range"), texts["rsmessbereich"]));
  QString rangeUnit = " " + tempText;
  if (code == 5) rangeUnit = QStringLiteral(" Ohm");
  if (code == 6 || code == 7) rangeUnit = QStringLiteral(" mV");
  if (code == 8) rangeUnit = QStringLiteral(" %");
  if (sensor) {
    // The edits hold the range within the sensor's limits; a value they had
    // to move is the one kept.
    const TKr71100RangeLimits limits = Kr71100RangeLimitsFor(*sensor, tempUnit);
    auto range = [&](const char* key, const char* label, float stored, float low, float high) {
      const float inUnit = Kr71100Shown(*sensor, stored, tempUnit);
      const double value = SpinValue(inUnit, low, high, 1);
      const float kept = inUnit < low || inUnit > high
                             ? Kr71100Stored(*sensor, float(value), tempUnit)
                             : stored;
      d.Fields.push_back(NumberField(QString::fromLatin1(key), texts[label],
                                     OneDecimal(value) + rangeUnit, kept, low, high));
    };
    range("range_start", "rsmessbereichsanfang", r.Pc.StartTemp, limits.StartLow,
          limits.StartHigh);
    range("range_end", "rsmessbereichsende", r.Pc.EndTemp, limits.EndLow, limits.EndHigh);
  } else {
    // No listed sensor carries the code: the edits have no limits to apply.
    d.Fields.push_back(NumberField(QStringLiteral("range_start"), texts["rsmessbereichsanfang"],
                                   OneDecimal(r.Pc.StartTemp) + rangeUnit, r.Pc.StartTemp,
                                   std::nullopt, std::nullopt));
    d.Fields.push_back(NumberField(QStringLiteral("range_end"), texts["rsmessbereichsende"],
                                   OneDecimal(r.Pc.EndTemp) + rangeUnit, r.Pc.EndTemp,
                                   std::nullopt, std::nullopt));
  }

  // Outputs: the list of the firmware, the output code as the firmware
  // knows it; the adjustable ones are named in the wanted language.
  QStringList outputs = Kr71100OutputItems(r.Firmware);
  if (outputs.size() > kKr71100AdjustableCurrent) {
    outputs[kKr71100AdjustableVoltage] = texts["rsspgausgeinstellbar"];
    outputs[kKr71100AdjustableCurrent] = texts["rsstromausgeinstellbar"];
  }
  const int output =
      Kr71100NormaliseOutput(Kr71100OutputItem(shown.Output, int(outputs.size())), r.Firmware);
  d.Fields.push_back(
      ChoiceField(QStringLiteral("output"), texts["rsausgang"], outputs, output, output));
  if (Kr71100IsAdjustable(output)) {
    const TKr71100OutputLimits limits = Kr71100OutputLimitsFor(output);
    auto held = [&](float& value) {
      const double v = SpinValue(value, limits.Low, limits.High, 3);
      if (value < limits.Low || value > limits.High) value = float(v);
      return v;
    };
    const double begin = held(r.OutBegin);
    const double end = held(r.OutEnd);
    const QString u = " " + Kr71100OutputUnit(output);
    TConfigField f = NumberField(QStringLiteral("output_range"), texts["rsausgangsbere"],
                                 OneDecimal(begin) + u + " " + texts["rsbis"] + " " +
                                     OneDecimal(end) + u,
                                 r.OutBegin, limits.Low, limits.High);
    f.Editable = false;  // two numbers: output_begin and output_end
    d.Fields.push_back(f);
    d.Fields.push_back(NumberField(QStringLiteral("output_begin"), texts["rsausgangsbere"],
                                   OneDecimal(begin) + u, r.OutBegin, limits.Low, limits.High));
    d.Fields.push_back(NumberField(QStringLiteral("output_end"), texts["rsausgangsbere"],
                                   OneDecimal(end) + u, r.OutEnd, limits.Low, limits.High));
  }

  d.Fields.push_back(ChoiceField(QStringLiteral("characteristic"), texts["rskennlinie"],
                                 {texts["rssteigend"], texts["rsfallend"]}, shown.Kennlinie,
                                 shown.Kennlinie));

  QStringList errorItems = Kr71100ErrorItems(output, r.Firmware, r.OutBegin, r.OutEnd,
                                             language.startsWith(QLatin1String("de")));
  for (QString& item : errorItems) {
    item = Relabelled(item, Kr71100Strings()["rsaufsteuernd"], texts["rsaufsteuernd"]);
    item = Relabelled(item, Kr71100Strings()["rsabsteuernd"], texts["rsabsteuernd"]);
  }
  const int onError = Kr71100ErrorItem(shown.Fehler, int(errorItems.size()));
  d.Fields.push_back(ChoiceField(QStringLiteral("on_error"), texts["rsbeifehler"], errorItems,
                                 onError, onError));

  if (!editable) return d;

  // The editable characteristic: its name, its input signal and the points
  // in stored order (input value, temperature in °C).
  TConfigField sensorText = FixedField(QStringLiteral("sensor_text"), texts["rssensortext"],
                                       FixedTextToString(r.SensorText));
  sensorText.Value = sensorText.Text;
  d.Fields.push_back(sensorText);
  const bool millivolt = r.CharInput == 1;
  TConfigField input = FixedField(QStringLiteral("characteristic_input"), texts["rseingangssign"],
                                  millivolt ? QStringLiteral("mV") : QStringLiteral("Ohm"));
  input.Value = int(r.CharInput);
  d.Fields.push_back(input);
  const QString inputTitle = texts[millivolt ? "rseingangswert2" : "rseingangswert"];
  const QString outputTitle = TemperatureColumnTitle(texts["rstemperaturc"]);
  for (size_t i = 0; i < r.CharTable.size(); ++i) {
    const TCharPoint& point = r.CharTable[i];
    const bool used = PointShown(point);
    const QString n = QString::number(i + 1);
    TConfigField in = FixedField("point_" + n + "_input", inputTitle,
                                 used ? QString::asprintf(millivolt ? "%.3f" : "%.1f",
                                                          double(point.Value))
                                      : QString());
    if (used) in.Value = double(point.Value);
    TConfigField out =
        FixedField("point_" + n + "_output", outputTitle, used ? QString::number(point.Temp) : "");
    if (used) out.Value = int(point.Temp);
    d.Fields.push_back(in);
    d.Fields.push_back(out);
  }
  return d;
}

std::vector<TConfigReportRow> Kr71100ReportRows(const TConfigDescription& d) {
  const TConfigReportRow blank;
  std::vector<TConfigReportRow> rows{blank};
  TConfigReportRow sensor = FieldRow(d, "sensor");
  if (const TConfigField* text = d.Find(QStringLiteral("sensor_text")))
    sensor.Value += ": \"" + text->Text.trimmed() + "\"";
  rows.push_back(sensor);
  rows.push_back(FieldRow(d, "connection"));
  for (const char* extra : {"line_resistance", "cold_junction"})
    if (d.Find(QString::fromLatin1(extra))) rows.push_back(FieldRow(d, extra));
  rows.insert(rows.end(), {blank, FieldRow(d, "range"), FieldRow(d, "range_start"),
                           FieldRow(d, "range_end"), blank, FieldRow(d, "output")});
  if (d.Find(QStringLiteral("output_range"))) rows.push_back(FieldRow(d, "output_range"));
  rows.push_back(FieldRow(d, "characteristic"));
  rows.push_back(FieldRow(d, "on_error"));
  return rows;
}

std::vector<TConfigReportRow> Kr71100CharacteristicRows(const TConfigDescription& d) {
  const TConfigField* input = d.Find(QStringLiteral("characteristic_input"));
  if (!input) return {};
  std::vector<TConfigReportRow> rows{
      FieldRow(d, "sensor_text"),
      // On paper the spacer after this row is a second line height.
      {input->Label, input->Text, QString(), 2.0},
      {QString(), QString(), QString(), 0.0},
  };
  const TConfigField* firstIn = d.Find(QStringLiteral("point_1_input"));
  const TConfigField* firstOut = d.Find(QStringLiteral("point_1_output"));
  rows.push_back({FieldRow(d, "characteristic").Label, firstIn ? firstIn->Label : QString(),
                  firstOut ? firstOut->Label : QString(), 1.0});
  for (int i = 1;; ++i) {
    const TConfigField* in = d.Find(QStringLiteral("point_%1_input").arg(i));
    const TConfigField* out = d.Find(QStringLiteral("point_%1_output").arg(i));
    if (!in || !out) break;
    rows.push_back({QString(), in->Text, out->Text, 1.0});
  }
  return rows;
}

// --- Changing a field ---------------------------------------------------------

namespace {

// The range as the window's edits show it: a stored value within the
// sensor's limits stays as it is, one beyond them becomes the edge shown.
void HoldRange(const TKr71100Sensor& sensor, TDeviceRecord& r, float start, float end) {
  const TKr71100RangeLimits limits = Kr71100RangeLimitsFor(sensor, 0);
  auto held = [&](float stored, float low, float high) {
    const float shown = Kr71100Shown(sensor, stored, 0);
    const double value = SpinValue(shown, low, high, 1);
    return shown < low || shown > high ? Kr71100Stored(sensor, float(value), 0) : stored;
  };
  r.Pc.StartTemp = held(start, limits.StartLow, limits.StartHigh);
  r.Pc.EndTemp = held(end, limits.EndLow, limits.EndHigh);
}

// A sensor chosen in the list: the connection list is filled for its kind and
// keeps the stored connection where it can, the range edits take the range.
void ChooseSensor(const TKr71100Sensor& sensor, TDeviceRecord& r) {
  r.Pc.SensorCode = sensor.Code;
  r.Pc.Connection = Kr71100ConnectionCode(
      sensor.Kind, Kr71100ConnectionIndex(sensor.Kind, r.Pc.Connection));
  HoldRange(sensor, r, r.Pc.StartTemp, r.Pc.EndTemp);
}

// The error list rebuilt for the output: the adjustable range held within
// its limits, the error item kept when the list still has it.
void RebuildErrorItem(TDeviceRecord& r) {
  const int output = r.Pc.Ausgang;
  if (Kr71100IsAdjustable(output)) {
    const TKr71100OutputLimits limits = Kr71100OutputLimitsFor(output);
    for (float* value : {&r.OutBegin, &r.OutEnd})
      if (*value < limits.Low || *value > limits.High)
        *value = float(SpinValue(*value, limits.Low, limits.High, 3));
  }
  const int count = int(Kr71100ErrorItems(output, r.Firmware, r.OutBegin, r.OutEnd, false).size());
  r.Pc.Fehler = static_cast<uint8_t>(Kr71100ErrorItem(r.Pc.Fehler, count));
}

// The record as the window holds it once it shows it: a device on its DIP
// switches with that set, the sensor's connection and range, the output as
// the list shows it.
void HoldAsShown(TDeviceRecord& r) {
  const TKr71100Shown shown = Kr71100SettingsToShow(r);
  r.Pc.SensorCode = shown.SensorCode;
  r.Pc.Connection = shown.Connection;
  r.Pc.StartTemp = shown.Start;
  r.Pc.EndTemp = shown.End;
  if (!shown.FromSwitches) {
    r.Pc.ManTemp = shown.ManTemp;
    r.Pc.Ofs2Wire = shown.Ofs2Wire;
    r.OutBegin = shown.OutBegin;
    r.OutEnd = shown.OutEnd;
  }
  const TKr71100SensorList list = BuildKr71100SensorList(r.Firmware, QStringLiteral("en_EN"));
  if (const TKr71100Sensor* sensor = list.SensorOf(list.ItemForCode(shown.SensorCode)))
    ChooseSensor(*sensor, r);
  const int items = int(Kr71100OutputItems(r.Firmware).size());
  r.Pc.Ausgang =
      static_cast<uint8_t>(Kr71100NormaliseOutput(Kr71100OutputItem(shown.Output, items), r.Firmware));
  r.Pc.Kennlinie = static_cast<uint8_t>(shown.Kennlinie);
  r.Pc.Fehler = static_cast<uint8_t>(shown.Fehler);
  RebuildErrorItem(r);
}

QString Decimals(double v, int decimals) { return QString::number(v, 'f', decimals); }

}  // namespace

void StartKr71100Config(TDeviceRecord& record) {
  // The first sensor of the list, then the range 0 ... 100 as its edits take it.
  const TKr71100SensorList list = BuildKr71100SensorList(record.Firmware, QStringLiteral("en_EN"));
  if (const TKr71100Sensor* sensor = list.SensorOf(0)) {
    ChooseSensor(*sensor, record);
    HoldRange(*sensor, record, 0.0f, 100.0f);
  }
}

void ShowKr71100Config(TDeviceRecord& record) { HoldAsShown(record); }

std::optional<QString> SetKr71100Field(int row, TDeviceRecord& record, const QString& key,
                                       const QString& value, const QString& language) {
  TDeviceRecord r = record;
  HoldAsShown(r);
  const TConfigDescription d = DescribeKr71100(row, r, language, 0);
  const TConfigField* field = d.Find(key);
  if (!field || !field->Editable) return UnknownFieldMessage(d, key);
  const TKr71100SensorList list = BuildKr71100SensorList(r.Firmware, language);
  const TKr71100Sensor* sensor = list.SensorOf(list.ItemForCode(r.Pc.SensorCode));

  if (key == QLatin1String("tag")) {
    if (value.size() > field->MaxLength)
      return ConfigMessage(language, "rszulang").arg(key).arg(field->MaxLength);
    SetFixedText(r.Messstelle, value);
    record = r;
    return std::nullopt;
  }

  if (field->Kind == TFieldKind::Number) {
    const std::optional<double> number = ConfigNumber(value);
    if (!number || std::fabs(*number) > double(std::numeric_limits<float>::max()))
      return ConfigMessage(language, "rskeinezahlfeld").arg(key, value.trimmed());
    if (key == QLatin1String("line_resistance") || key == QLatin1String("cold_junction")) {
      // The window reads both edits again when either changes: the other
      // keeps the number it shows.
      const QLocale locale;
      auto shown = [&locale](float v) {
        return Kr71100ExtraRowValue(Kr71100ExtraRowText(v, locale), locale).value_or(v);
      };
      r.Pc.Ofs2Wire = key == QLatin1String("line_resistance") ? float(*number) : shown(r.Pc.Ofs2Wire);
      r.Pc.ManTemp = key == QLatin1String("cold_junction") ? float(*number) : shown(r.Pc.ManTemp);
      record = r;
      return std::nullopt;
    }
    const bool output = key.startsWith(QLatin1String("output_"));
    // Without a listed sensor the range edits have nothing to choose within.
    if (!output && !sensor) return ConfigMessage(language, "rsnichtaenderbar").arg(key);
    const int decimals = output ? 3 : 1;
    const double low = SpinValue(*field->Min, *field->Min, *field->Max, decimals);
    const double high = SpinValue(*field->Max, *field->Min, *field->Max, decimals);
    const double v = Decimals(*number, decimals).toDouble();
    if (v < low || v > high)
      return ConfigMessage(language, "rsausserhalb")
          .arg(key, value.trimmed(), Decimals(low, decimals), Decimals(high, decimals));
    if (output) {
      float begin = r.OutBegin, end = r.OutEnd;
      (key == QLatin1String("output_begin") ? begin : end) = float(v);
      if (!Kr71100OutputSpanOk(begin, end))
        return ConfigMessage(language, "rsspannezuklein")
            .arg(key, Decimals(begin, 3), Decimals(end, 3),
                 "1 " + Kr71100OutputUnit(r.Pc.Ausgang));
      r.OutBegin = begin;
      r.OutEnd = end;
      RebuildErrorItem(r);
      record = r;
      return std::nullopt;
    }
    const TKr71100RangeLimits limits = Kr71100RangeLimitsFor(*sensor, 0);
    float start = Kr71100Shown(*sensor, r.Pc.StartTemp, 0);
    float end = Kr71100Shown(*sensor, r.Pc.EndTemp, 0);
    (key == QLatin1String("range_start") ? start : end) = float(v);
    if (!Kr71100SpanOk(start, end, limits.MinSpan)) {
      const QString unit = " " + Kr71100RangeUnitText(*sensor, 0);
      return ConfigMessage(language, "rsspannezuklein")
          .arg(key, Decimals(start, 1) + unit, Decimals(end, 1) + unit,
               QString::number(double(limits.MinSpan)) + unit);
    }
    (key == QLatin1String("range_start") ? r.Pc.StartTemp : r.Pc.EndTemp) =
        Kr71100Stored(*sensor, float(v), 0);
    record = r;
    return std::nullopt;
  }

  // The lists: a text in any of the three languages, or the code.
  std::vector<TConfigDescription> languages;
  for (const char* l : {"de_DE", "en_EN", "fr_FR"})
    languages.push_back(DescribeKr71100(row, r, QString::fromLatin1(l), 0));
  std::function<int(int)> codeOf = [](int i) { return i; };
  if (key == QLatin1String("sensor"))
    codeOf = [&list](int i) {
      const TKr71100Sensor* s = list.SensorOf(i);
      return s ? int(s->Code) : -1;
    };
  if (key == QLatin1String("connection") && sensor)
    codeOf = [sensor](int i) { return int(Kr71100ConnectionCode(sensor->Kind, i)); };
  const int item = ChoiceIndex(languages, key, value, codeOf);
  if (item < 0) return NoChoiceMessage(*field, language, value);

  if (key == QLatin1String("sensor")) {
    const TKr71100Sensor* chosen = list.SensorOf(item);
    if (!chosen) return NoChoiceMessage(*field, language, value);
    ChooseSensor(*chosen, r);
  } else if (key == QLatin1String("connection")) {
    if (!sensor) return UnknownFieldMessage(d, key);
    r.Pc.Connection = Kr71100ConnectionCode(sensor->Kind, item);
  } else if (key == QLatin1String("output")) {
    r.Pc.Ausgang = static_cast<uint8_t>(Kr71100NormaliseOutput(item, r.Firmware));
    RebuildErrorItem(r);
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
