// Configuration report of the K38R71400 window: the page of the record it
// shows, built as the command line builds it.
#include "ConfigReportPage.h"
#include "K38r71400Form.h"
#include "ProgramState.h"

TReportPage TK38R71400Form::BuildReportPage() const {
  return BuildConfigReportPage(DeviceRow(), Record(), Program().Language, Program().TempUnit,
                               ReportContext());
}
