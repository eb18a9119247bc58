#include "ConfigReportPage.h"

#include <QLocale>
#include <algorithm>

#include "ConfigFields.h"
#include "ConfigTexts.h"
#include "DeviceTable.h"
#include "DipSwitches.h"
#include "FrameStrings.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"
#include "K38r71400Strings.h"
#include "K38r71400Tables.h"
#include "K38r72100Strings.h"
#include "K38r72100Tables.h"
#include "Kr71100Record.h"
#include "Kr71100Strings.h"
#include "Kr71100Tables.h"
#include "Kr71100Views.h"
#include "Kr713x0RangeLists.h"
#include "Kr713x0Strings.h"
#include "Kr713x0Tables.h"
#include "NumberText.h"
#include "PDFExportForm.h"
#include "ProgramState.h"
#include "Report.h"
#include "ReportParts.h"
#include "ReportPictures.h"

namespace {

bool IsKr713x0(int row) { return row >= kRowKR71300 && row <= kRowKR71900; }

const TKr713x0ModelInfo& Kr713x0InfoForRow(int row) {
  for (TKr713x0Model m : {TKr713x0Model::Kr71300, TKr713x0Model::Kr71500, TKr713x0Model::Kr71700,
                          TKr713x0Model::Kr71900})
    if (Kr713x0Info(m).DeviceRow == row) return Kr713x0Info(m);
  return Kr713x0Info(TKr713x0Model::Kr71300);
}

ResourceUnit& ModelUnit(int row) {
  if (row == kRowK38R71400) return K38r71400Strings();
  if (row == kRowK38R72100) return K38r72100Strings();
  if (row == kRowKR71100) return Kr71100Strings();
  return Kr713x0Strings();
}

const TConfigTexts& TextsFor(int row, const QString& language) {
  return ConfigTextsFor(ModelUnit(row), language);
}

int ChoiceIndex(const TConfigDescription& d, const char* key) {
  const TConfigField* f = d.Find(QString::fromLatin1(key));
  return f ? int(f->Choices.indexOf(f->Text)) : -1;
}

int IntValue(const TConfigDescription& d, const char* key) {
  const TConfigField* f = d.Find(QString::fromLatin1(key));
  return f ? f->Value.toInt() : 0;
}

// The number a range line shows, without its unit ("12.5 mV" -> 12.5).
double ShownNumber(const TConfigDescription& d, const char* key) {
  const TConfigField* f = d.Find(QString::fromLatin1(key));
  return f ? f->Text.section(' ', 0, 0).toDouble() : 0.0;
}

// The KR713x0 window: the switches follow the lists' entries.
void Kr713x0Pictures(int row, const TDeviceRecord& record, const TConfigDescription& d,
                     int tempUnit, const QColor& background, TConfigReportPictures& p) {
  const TKr713x0ModelInfo& info = Kr713x0InfoForRow(row);
  TParamSet set = record.Mode == 0 ? record.DipSet : record.Pc;
  if (record.Mode == 0) set.Ofs2Wire = record.Pc.Ofs2Wire;
  const int sensorIndex = SensorIndexForCode(info, set.SensorCode);
  const int connection = ConnectionIndexForCode(info, set.Connection);
  const int output = IntValue(d, "output");
  const int kennlinie = IntValue(d, "characteristic");
  const int fehler = IntValue(d, "on_error");

  TKrDipSelection s;
  s.Model = static_cast<TKrModel>(info.RangeColumn);
  s.ConnectionIndex = connection;
  s.Output = output;
  s.Kennlinie = kennlinie;
  s.Fehler = fehler;
  QString startText, endText;
  if (sensorIndex >= 0) {
    const TSensorEntry& sensor = info.Sensors[static_cast<size_t>(sensorIndex)];
    s.SensorDip = sensor.Dip;
    const TRangeSelection sel =
        BuildRangeLists(info, sensor, tempUnit, set.StartTemp, set.EndTemp);
    startText = sel.Start.Texts.value(sel.StartIndex);
    endText = sel.End.Texts.value(sel.EndIndex);
    s.StartTag = sel.Start.Tag;
    s.EndTag = sel.End.Tag;
  }
  s.StartText = startText;
  s.EndText = endText;
  const uint32_t word = ComputeDipWord(s);
  p.DipS1 = DipBankSwitches(word, 0);
  p.DipS1Highlight = DipBankHighlight(word, 0);
  p.DipS2 = DipBankSwitches(word, 1);
  p.Wiring = QString::fromLatin1(ConnectionPicture(info, connection));
  p.Diagram = KrDiagramInput(output, kennlinie, fehler, startText, endText,
                             ConfigTempUnitText(tempUnit), background);
}

// The K38R71400 window: its word is the switches' setting or the PC mode's.
void K38r71400Pictures(const TConfigDescription& d, const QColor& background,
                       TConfigReportPictures& p) {
  const TConfigField* start = d.Find(QStringLiteral("range_start"));
  const TConfigField* end = d.Find(QStringLiteral("range_end"));
  TK38Selection s;
  s.Sensor = ChoiceIndex(d, "sensor");
  s.Compensation = ChoiceIndex(d, "connection");
  s.StartText = start ? start->Text : QString();
  s.EndText = end ? end->Text : QString();
  s.Output = std::max(0, ChoiceIndex(d, "output"));
  s.Kennlinie = std::max(0, ChoiceIndex(d, "characteristic"));
  s.Fehler = std::max(0, ChoiceIndex(d, "on_error"));
  const uint32_t word = K38ConfigWord(s);
  p.DipS1 = DipBankSwitches(word, 0);
  p.DipS2 = DipBankSwitches(word, 1);
  p.Wiring = QString::fromLatin1(K38ConnectionPicture(s.Sensor, s.Compensation));
  p.Diagram = KrDiagramInput(std::clamp(s.Output, 0, 3), s.Kennlinie, s.Fehler,
                             QString::number(K38RangeValue(s.StartText, 0)),
                             QString::number(K38RangeValue(s.EndText, 100)),
                             QStringLiteral("°C"), background);
  p.Diagram.StartText = s.StartText;
  p.Diagram.EndText = s.EndText;
}

// The K38R72100 window: no switches; the range as its edits hold it.
void K38r72100Pictures(const TConfigDescription& d, const QColor& background,
                       TConfigReportPictures& p) {
  p.ShowDip = false;
  const TK72Sensor* found = K72SensorAt(ChoiceIndex(d, "sensor"));
  const TK72Sensor& sensor = found ? *found : K72Sensors()[0];
  const int k = ChoiceIndex(d, "connection");
  switch (sensor.Class) {
    case TK72Class::Resistance:
      p.Wiring = k == 1 ? "IDB_3POL" : k == 2 ? "IDB_2POL" : "IDB_4POL";
      break;
    case TK72Class::Millivolt:
      p.Wiring = "IDB_MVINP";
      break;
    case TK72Class::Potentiometer:
      p.Wiring = "IDB_POTI";
      break;
    case TK72Class::Thermocouple:
      p.Wiring = k == 1 ? "IDB_TC_EXT" : "IDB_TC_INT";
      break;
  }
  const int output = std::clamp(ChoiceIndex(d, "output"), 0, kK72OutputCount - 1);
  TDiagramInput& in = p.Diagram;
  in.Output = output;
  // Error item 0 drives the output above its span.
  in.Curve = FixedCharacteristic(std::max(0, ChoiceIndex(d, "characteristic")),
                                 std::max(0, ChoiceIndex(d, "on_error")) == 0,
                                 K72Outputs()[static_cast<size_t>(output)].LiveZero());
  in.Start = ShownNumber(d, "range_start");
  in.End = ShownNumber(d, "range_end");
  const QString unit = " " + K72RangeUnit(sensor);
  in.StartText = FormatNumber(in.Start, 1) + unit;
  in.EndText = FormatNumber(in.End, 1) + unit;
  in.Background = background;
}

// The KR71100 window: its views computed from what its controls hold.
void Kr71100Pictures(const TDeviceRecord& record, const TConfigDescription& d, int tempUnit,
                     const QString& language, const QColor& background,
                     TConfigReportPictures& p) {
  const TKr71100Shown shown = Kr71100SettingsToShow(record);
  const TKr71100SensorList list = BuildKr71100SensorList(record.Firmware, language);
  TKr71100Controls c;
  c.Sensor = list.SensorOf(list.ItemForCode(shown.SensorCode));
  c.ConnectionIndex = std::max(0, ChoiceIndex(d, "connection"));
  c.ShownStart = float(ShownNumber(d, "range_start"));
  c.ShownEnd = float(ShownNumber(d, "range_end"));
  c.TempUnit = tempUnit;
  c.Output = IntValue(d, "output");
  c.Kennlinie = std::max(0, ChoiceIndex(d, "characteristic"));
  c.Fehler = std::max(0, ChoiceIndex(d, "on_error"));
  float begin = shown.FromSwitches ? record.OutBegin : shown.OutBegin;
  float end = shown.FromSwitches ? record.OutEnd : shown.OutEnd;
  if (Kr71100IsAdjustable(c.Output)) {
    // The edits hold three decimals within the output's limits.
    const TKr71100OutputLimits limits = Kr71100OutputLimitsFor(c.Output);
    auto held = [&limits](float v) {
      auto round = [](double x) { return QString::number(x, 'f', 3).toDouble(); };
      return float(std::clamp(round(v), round(limits.Low), round(limits.High)));
    };
    begin = held(begin);
    end = held(end);
  }
  c.OutBegin = begin;
  c.OutEnd = end;
  c.CharInput = record.CharInput;
  const TKr71100Views views = ComputeKr71100Views(c, QLocale(), background);
  const uint32_t word = views.DipWord;
  p.DipS1 = DipBankSwitches(word, 0);
  p.DipS1Highlight = DipBankHighlight(word, 0);
  p.DipS2 = word == kKr71100NotOnSwitches ? 0 : DipBankSwitches(word, 1);
  p.Wiring = QString::fromLatin1(views.Input.Picture);
  p.Diagram = views.Diagram;
  p.PcModeOnlyNote = views.PcModeOnly;
}

}  // namespace

QString ReportFirmwareText(int row, uint16_t firmware) {
  if (row != kRowKR71100) return FormatFirmware(firmware);
  // A new window's 0x9999 shows nothing, while 0 is formatted like any other
  // word (unlike the other models).
  if (firmware == kKr71100NewWindowFirmware) return {};
  return QString::asprintf("%02d.%X.%X", firmware >> 8, (firmware >> 4) & 15, firmware & 15);
}

namespace {

TConfigReportPictures PicturesOf(int row, const TDeviceRecord& record,
                                 const TConfigDescription& d, const QString& language,
                                 int tempUnit, const QColor& background) {
  TConfigReportPictures p;
  if (IsKr713x0(row)) Kr713x0Pictures(row, record, d, tempUnit, background, p);
  if (row == kRowK38R71400) K38r71400Pictures(d, background, p);
  if (row == kRowK38R72100) K38r72100Pictures(d, background, p);
  if (row == kRowKR71100) Kr71100Pictures(record, d, tempUnit, language, background, p);
  return p;
}

}  // namespace

TConfigReportPictures ConfigReportPictures(int row, const TDeviceRecord& record,
                                           const QString& language, int tempUnit,
                                           const QColor& background) {
  return PicturesOf(row, record, DescribeConfig(row, record, language, tempUnit), language,
                    tempUnit, background);
}

TReportPage ConfigReportFrame(int row, const TDeviceRecord& record, const QString& language,
                              const TReportContext& context, bool versionAlways) {
  const TConfigTexts& texts = TextsFor(row, language);
  TReportPage page;
  page.Title = texts.Frame("rskonfigurationsprotok");
  page.VersionText = texts.Frame("rsversion");
  page.DateSignature = texts.Frame("rsdatumsignatur");
  page.WriteError = texts.Frame("rsfehlerbeimschreibend");
  const TDeviceRow& deviceRow = State().DeviceTable[static_cast<size_t>(row)];
  const QString device = DeviceDescription(deviceRow, language) + " " + deviceRow.Name;
  page.Subject = context.Subject.isEmpty() ? device : context.Subject;
  // The page must not vouch for a device that does not hold what it shows:
  // the serial number and firmware below are those of the device last read.
  if (context.NotWritten) {
    page.Notice = texts.Frame("rsnichtuebertragen");
    page.Subject += " - " + page.Notice;
  }
  // A fresh record holds a single blank: that is no tag either.
  page.Tag = FixedTextToString(record.Messstelle).trimmed();
  page.CompanyLine = context.CompanyLine;
  page.Date = context.Date;

  // Written on the page when no tag is set, so one can be filled in by hand.
  const QString noTag(29, '_');
  const QString firmware = ReportFirmwareText(row, record.Firmware);
  const bool showVersion = versionAlways || !firmware.isEmpty();
  page.Rows = {
      {texts.Frame("rsmessstellennummer"), page.Tag.isEmpty() ? noTag : page.Tag},
      TReportRow(),
      {texts.Frame("rsgert"), device},
      {texts.Frame("rsfirmware"),
       showVersion ? page.VersionText + " " + firmware : QString()},
  };
  if (record.SerialNo != 0)
    page.Rows.push_back(
        {texts.Frame("rsseriennummer"), QString::asprintf("%08u", unsigned(record.SerialNo))});

  return page;
}

TReportPage BuildConfigReportPage(int row, const TDeviceRecord& record, const QString& language,
                                  int tempUnit, const TReportContext& context) {
  const TConfigTexts& texts = TextsFor(row, language);
  // The K38R71400 names its firmware line even without a version.
  TReportPage page = ConfigReportFrame(row, record, language, context, row == kRowK38R71400);
  const TConfigDescription description = DescribeConfig(row, record, language, tempUnit);
  for (const TConfigReportRow& l : ReportRows(description))
    page.Rows.emplace_back(l.Label, l.Value, l.Third, l.PrintAdvance);

  const TConfigReportPictures p =
      PicturesOf(row, record, description, language, tempUnit, context.Background);
  page.ShowDip = p.ShowDip;
  if (p.ShowDip) {
    page.DipCaption = texts["rsdipschalter"];
    page.DipS1 = DipBankPicture(p.DipS1, p.DipS1Highlight);
    page.DipS2 = DipBankPicture(p.DipS2, 0);
    const QString on = texts.Frame("rsdipschalteron");
    const QString allOff = texts.Frame("rsdipschalteralleoff");
    page.DipInWords = DipBankInWords(QStringLiteral("S1"), p.DipS1, on, allOff) +
                      QStringLiteral("; ") + DipBankInWords(QStringLiteral("S2"), p.DipS2, on, allOff);
  }
  page.Wiring = BitmapPicture(p.Wiring);
  page.Diagram = DiagramPicture(p.Diagram);
  if (p.PcModeOnlyNote) page.Note = texts["rsdieseeinstel"];

  const std::vector<TConfigReportRow> characteristic = ReportExtraRows(description);
  if (characteristic.empty()) return page;
  // The editable characteristic's table on a page of its own: the points in
  // stored order, input value and temperature in °C. Its date is the first
  // page's, so both pages carry the same day.
  if (!page.Date.isValid()) page.Date = QDate::currentDate();
  TReportExtraPage table;
  table.Title = texts["rseingebbareke"];
  table.Rows = {
      page.Rows.front(),  // the tag, or the line to fill it in by hand
      // On paper the spacer after these rows is a second line height.
      {texts["rsdatum"], ReportDateText(page.Date), QString(), 2.0},
      {QString(), QString(), QString(), 0.0},
  };
  for (const TConfigReportRow& l : characteristic)
    table.Rows.emplace_back(l.Label, l.Value, l.Third, l.PrintAdvance);
  page.ExtraPages.push_back(std::move(table));
  return page;
}
