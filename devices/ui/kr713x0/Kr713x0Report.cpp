// Configuration report of the KR71300 / KR71500 / KR71700 / KR71900 window:
// the rows of the page and its pictures, from what the window shows.
#include "Kr713x0Form.h"

TReportPage TKr713x0Form::BuildReportPage() const {
  TReportPage page;
  page.Subject = windowTitle();
  return page;
}
