// What the KR71100 window exchanges with a device, a dataset file and the
// report. The chains and the payload are plain logic (Kr71100Transfer.h);
// this file hands them to the base window and builds the report page, with
// a second page for the editable characteristic.
#include <QDate>

#include "ConfigReportPage.h"
#include "Kr71100Form.h"
#include "ProgramState.h"

// --- Report ---------------------------------------------------------------------

// A new window's 0x9999 shows nothing, while 0 is formatted like any other
// word (unlike the other models).
QString TKR71100Form::FirmwareText() const {
  return ReportFirmwareText(DeviceRow(), Record().Firmware);
}

// The page of the record the window shows, built as the command line builds
// it; a characteristic that can be edited gets a second page with its table.
TReportPage TKR71100Form::BuildReportPage() const {
  TReportContext context = ReportContext();
  context.Date = QDate::currentDate();
  return BuildConfigReportPage(DeviceRow(), Record(), Program().Language, Program().TempUnit,
                               context);
}
