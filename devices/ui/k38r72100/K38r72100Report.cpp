// Configuration report of the K38R72100 window: the page of the record it
// shows, built as the command line builds it. The page has no DIP-switch
// banks.
#include "ConfigReportPage.h"
#include "K38r72100Form.h"
#include "ProgramState.h"

TReportPage TK38R72100Form::BuildReportPage() const {
  return BuildConfigReportPage(DeviceRow(), Record(), Program().Language, Program().TempUnit,
                               ReportContext());
}
