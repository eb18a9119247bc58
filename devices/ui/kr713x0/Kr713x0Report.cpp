// Configuration report of the KR71300 / KR71500 / KR71700 / KR71900 window:
// the page of the record it shows, built as the command line builds it.
#include "ConfigReportPage.h"
#include "Kr713x0Form.h"
#include "ProgramState.h"

TReportPage TKr713x0Form::BuildReportPage() const {
  return BuildConfigReportPage(DeviceRow(), Record(), Program().Language, Program().TempUnit,
                               ReportContext());
}
