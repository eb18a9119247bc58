// Configuration report of the KR71300 / KR71500 / KR71700 / KR71900 window:
// the lines of the configuration and the pictures of what the window shows.
#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "ConfigReportRows.h"
#include "DeviceRecord.h"
#include "DiagramPainter.h"
#include "DipBankPainter.h"
#include "DipSwitches.h"
#include "FrameStrings.h"
#include "Kr713x0Form.h"
#include "ProgramState.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"
#include "ReportParts.h"
#include "ReportPictures.h"
#include "ResourceUnit.h"

TReportPage TKr713x0Form::BuildReportPage() const {
  TReportPage page = ReportFrame();
  page.DipCaption = Text("rsdipschalter");
  // The lines come from the record alone, as every other view of the
  // configuration gets them.
  AppendReportRows(page.Rows, ReportRows(DescribeConfig(DeviceRow(), Record(), Program().Language,
                                                        Program().TempUnit)));

  // The pictures are drawn again for the page rather than copied from the
  // screen, so the PDF and the paper get sharp lines at any size.
  const uint32_t word = ComputeDipWord();
  page.DipS1 = DipBankPicture(DipBankSwitches(word, 0), DipBankHighlight(word, 0));
  page.DipS2 = DipBankPicture(DipBankSwitches(word, 1), 0);
  page.Wiring = BitmapPicture(
      QString::fromLatin1(ConnectionPicture(Info(), connectionList->currentIndex())));
  const TDiagramInput diagram = KrDiagramInput(
      Kr713x0OutputIndex(outputGroup->ItemIndex()),
      std::max(0, characteristicGroup->ItemIndex()), std::max(0, errorBehaviourGroup->ItemIndex()),
      rangeStartList->currentText(), rangeEndList->currentText(), TempUnitText(),
      palette().color(QPalette::Window));
  page.Diagram = DiagramPicture(diagram);
  return page;
}
