// Configuration report of the K38R71400 window: the lines of the
// configuration, and the two switch banks, the wiring picture and the
// diagram of what the window shows.
#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "ConfigReportRows.h"
#include "DiagramPainter.h"
#include "DipBankPainter.h"
#include "DipSwitches.h"
#include "FrameStrings.h"
#include "K38r71400Form.h"
#include "ProgramState.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"
#include "ReportParts.h"
#include "ReportPictures.h"

TReportPage TK38R71400Form::BuildReportPage() const {
  TReportPage page = ReportFrame(true);
  page.DipCaption = Text("rsdipschalter");
  // The lines come from the record alone, as every other view of the
  // configuration gets them.
  AppendReportRows(page.Rows, ReportRows(DescribeConfig(DeviceRow(), Record(), Program().Language,
                                                        Program().TempUnit)));

  // Drawn again for the page rather than copied from the screen, so the PDF
  // and the paper get sharp lines at any size.
  const uint32_t word = ComputeConfigWord();
  page.DipS1 = DipBankPicture(DipBankSwitches(word, 0));
  page.DipS2 = DipBankPicture(DipBankSwitches(word, 1));
  page.Wiring = BitmapPicture(QString::fromLatin1(K38ConnectionPicture(
      sensorGroup->ItemIndex(), compensationGroup->ItemIndex())));
  const QString startText = rangeStartList->currentText();
  const QString endText = rangeEndList->currentText();
  TDiagramInput diagram = KrDiagramInput(
      std::clamp(outputGroup->ItemIndex(), 0, 3),
      std::max(0, characteristicGroup->ItemIndex()), std::max(0, errorBehaviourGroup->ItemIndex()),
      QString::number(K38RangeValue(startText, 0)), QString::number(K38RangeValue(endText, 100)),
      QStringLiteral("°C"), palette().color(QPalette::Window));
  diagram.StartText = startText;
  diagram.EndText = endText;
  page.Diagram = DiagramPicture(diagram);
  return page;
}
