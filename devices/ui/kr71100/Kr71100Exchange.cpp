// What the KR71100 window exchanges with a device, a dataset file and the
// report. The chains and the payload are plain logic (Kr71100Transfer.h);
// this file hands them to the base window and builds the report page, with
// a second page for the editable characteristic.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "ConfigReportRows.h"
#include "DiagramPainter.h"
#include "DipBankPainter.h"
#include "DipSwitches.h"
#include "FrameStrings.h"
#include "Kr71100Form.h"
#include "Kr71100Transfer.h"
#include "PDFExportForm.h"
#include "ProgramState.h"
#include "RecordHelpers.h"
#include "ReportParts.h"
#include "ReportPictures.h"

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

  // The lines come from the record alone, as every other view of the
  // configuration gets them.
  const TConfigDescription description =
      DescribeConfig(DeviceRow(), r, Program().Language, Program().TempUnit);
  AppendReportRows(page.Rows, ReportRows(description));

  const uint32_t word = Views().DipWord;
  page.DipS1 = DipBankPicture(DipBankSwitches(word, 0), DipBankHighlight(word, 0));
  page.DipS2 = DipBankPicture(word == kKr71100NotOnSwitches ? 0 : DipBankSwitches(word, 1), 0);
  page.Wiring = BitmapPicture(QString::fromLatin1(Views().Input.Picture));
  const TDiagramInput diagram = Views().Diagram;
  page.Diagram = DiagramPicture(diagram);

  const std::vector<TConfigReportRow> characteristic = ReportExtraRows(description);
  if (characteristic.empty()) return page;

  // The editable characteristic's table on a page of its own: the points in
  // stored order, input value and temperature in °C.
  TReportExtraPage table;
  table.Title = Text("rseingebbareke");
  table.Rows = {
      page.Rows.front(),  // the tag, or the line to fill it in by hand
      // On paper the spacer after these rows is a second line height.
      {Text("rsdatum"), ReportDateText(page.Date), QString(), 2.0},
      {QString(), QString(), QString(), 0.0},
  };
  AppendReportRows(table.Rows, characteristic);
  page.ExtraPages.push_back(std::move(table));
  return page;
}
