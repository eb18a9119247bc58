// What the KR71100 window exchanges with a device, a dataset file and the
// report. The chains and the payload are plain logic (Kr71100Transfer.h);
// this file hands them to the base window and builds the report page, with
// a second page for the editable characteristic.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "DiagramPainter.h"
#include "DipBankPainter.h"
#include "DipSwitches.h"
#include "FrameStrings.h"
#include "Kr71100Form.h"
#include "Kr71100Transfer.h"
#include "PDFExportForm.h"
#include "RecordHelpers.h"
#include "ReportParts.h"
#include "ReportPictures.h"

namespace {


// A point the characteristic does not use (1.0e37), or one whose value is no
// number at all (a device may hold anything there), gives an empty row.
bool PointShown(const TCharPoint& point) {
  return std::isfinite(point.Value) && point.Value <= 1.0e36f;
}

// The catalogs translate the temperature column's title without its unit;
// the table always holds °C.
QString TemperatureColumnTitle(const QString& translated) {
  return translated.contains('[') ? translated : translated + QString::fromUtf8(" [°C]");
}

}  // namespace

// --- Report ---------------------------------------------------------------------

// A new window's 0x9999 shows nothing, while 0 is formatted like any other
// word (unlike the other models).
QString TKR71100Form::FirmwareText() const {
  const uint16_t firmware = Record().Firmware;
  if (firmware == kKr71100NewWindowFirmware) return {};
  return QString::asprintf("%02d.%X.%X", firmware >> 8, (firmware >> 4) & 15, firmware & 15);
}

TReportPage TKR71100Form::BuildReportPage() const {
  const TDeviceRecord& r = Record();
  TReportPage page = ReportFrame();
  page.DipCaption = Text("rsdipschalter");
  page.Date = QDate::currentDate();
  // isVisibleTo: the labels count as shown also while the window is hidden
  // (a report printed right after opening a file).
  if (pcModeOnlyLabel->isVisibleTo(client)) page.Note = Text("rsdieseeinstel");

  const TReportRow blank;
  page.Rows.push_back(blank);

  const TKr71100Sensor* sensor = SelectedSensor();
  const uint8_t code = sensor ? sensor->Code : r.Pc.SensorCode;
  const bool editable = code == kKr71100CharacteristicCode;
  QString sensorText = sensorList->currentText();
  if (editable) sensorText += ": \"" + FixedTextToString(r.SensorText).trimmed() + "\"";
  page.Rows.push_back({Text("rssensor"), sensorText});
  page.Rows.push_back({Text("rskompensation"), connectionList->currentText()});
  if (lineResistanceEdit->isVisibleTo(client))
    page.Rows.push_back({Text("rsofs2wire"), lineResistanceEdit->text().trimmed() + " Ohm"});
  if (coldJunctionEdit->isVisibleTo(client))
    page.Rows.push_back(
        {Text("rsmantemp"), coldJunctionEdit->text().trimmed() + " " + TempUnitText()});

  QString unit = " " + TempUnitText();
  if (code == 5) unit = QStringLiteral(" Ohm");
  if (code == 6 || code == 7) unit = QStringLiteral(" mV");
  if (code == 8) unit = QStringLiteral(" %");
  page.Rows.insert(
      page.Rows.end(),
      {
          blank,
          {Text("rsmessbereich"), QString()},
          {Text("rsmessbereichsanfang"), QString::asprintf("%.1f", rangeStartEdit->value()) + unit},
          {Text("rsmessbereichsende"), QString::asprintf("%.1f", rangeEndEdit->value()) + unit},
          blank,
          {Text("rsausgang"), outputList->currentText()},
      });
  const int output = NormalisedOutput();
  if (Kr71100IsAdjustable(output)) {
    const QString u =
        output == kKr71100AdjustableVoltage ? QStringLiteral("V") : QStringLiteral("mA");
    page.Rows.push_back(
        {Text("rsausgangsbere"), QString::asprintf("%.1f", outputBeginEdit->value()) + " " + u +
                                     " " + Text("rsbis") + " " +
                                     QString::asprintf("%.1f", outputEndEdit->value()) + " " + u});
  }
  page.Rows.push_back({Text("rskennlinie"), characteristicList->currentText()});
  page.Rows.push_back({Text("rsbeifehler"), errorBehaviourList->currentText()});

  const uint32_t word = Views().DipWord;
  page.DipS1 = DipBankPicture(DipBankSwitches(word, 0), DipBankHighlight(word, 0));
  page.DipS2 = DipBankPicture(word == kKr71100NotOnSwitches ? 0 : DipBankSwitches(word, 1), 0);
  page.Wiring = BitmapPicture(QString::fromLatin1(Views().Input.Picture));
  const TDiagramInput diagram = Views().Diagram;
  page.Diagram = DiagramPicture(diagram);

  if (!editable) return page;

  // The editable characteristic's table on a page of its own: the points in
  // stored order, input value and temperature in °C.
  const bool millivolt = r.CharInput == 1;
  TReportExtraPage table;
  table.Title = Text("rseingebbareke");
  table.Rows = {
      page.Rows.front(),  // the tag, or the line to fill it in by hand
      // On paper the spacer after these rows is a second line height.
      {Text("rsdatum"), ReportDateText(page.Date), QString(), 2.0},
      {QString(), QString(), QString(), 0.0},
      {Text("rssensortext"), FixedTextToString(r.SensorText)},
      {Text("rseingangssign"), millivolt ? QStringLiteral("mV") : QStringLiteral("Ohm"), QString(),
       2.0},
      {QString(), QString(), QString(), 0.0},
      {Text("rskennlinie"), Text(millivolt ? "rseingangswert2" : "rseingangswert"),
       TemperatureColumnTitle(Text("rstemperaturc"))},
  };
  for (const TCharPoint& point : r.CharTable) {
    if (!PointShown(point)) {
      table.Rows.push_back({QString(), QString(), QString()});
      continue;
    }
    table.Rows.push_back({QString(),
                          QString::asprintf(millivolt ? "%.3f" : "%.1f", double(point.Value)),
                          QString::number(point.Temp)});
  }
  page.ExtraPages.push_back(std::move(table));
  return page;
}
