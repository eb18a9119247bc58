// Configuration report of the K38R72100 window: the lines of the
// configuration and the pictures of what the window shows. The page has no
// DIP-switch banks.
#include "ConfigReportRows.h"
#include "DeviceRecord.h"
#include "DiagramPainter.h"
#include "FrameStrings.h"
#include "K38r72100Form.h"
#include "ProgramState.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"
#include "ReportParts.h"
#include "ReportPictures.h"
#include "ResourceUnit.h"

TReportPage TK38R72100Form::BuildReportPage() const {
  TReportPage page = ReportFrame();
  page.ShowDip = false;
  // The lines come from the record alone, as every other view of the
  // configuration gets them.
  AppendReportRows(page.Rows, ReportRows(DescribeConfig(DeviceRow(), Record(), Program().Language,
                                                        Program().TempUnit)));

  page.Wiring = BitmapPicture(QString::fromLatin1(ConnectionPicture()));
  const TDiagramInput diagram = DiagramInput();
  page.Diagram = DiagramPicture(diagram);
  return page;
}
