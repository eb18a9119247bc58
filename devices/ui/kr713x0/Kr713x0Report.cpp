// Configuration report of the KR71300 / KR71500 / KR71700 / KR71900 window:
// the rows of the page and its pictures, from what the window shows.
#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "DeviceRecord.h"
#include "DiagramPainter.h"
#include "DipBankPainter.h"
#include "DipSwitches.h"
#include "FrameStrings.h"
#include "Kr713x0Form.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"
#include "ReportParts.h"
#include "ReportPictures.h"
#include "ResourceUnit.h"

TReportPage TKr713x0Form::BuildReportPage() const {
  TReportPage page = ReportFrame();
  page.DipCaption = Text("rsdipschalter");
  const QString unit = " " + TempUnitText();
  const TReportRow blank;
  // On paper the spacer between the compensation and the range is left out.
  const TReportRow closeSpacer("", "", "", 0.0);
  page.Rows.insert(page.Rows.end(),
                   {
                       blank,
                       {Text("rssensor"), sensorList->currentText()},
                       {Text("rskompensation"), connectionList->currentText()},
                       closeSpacer,
                       {Text("rsmessbereich"), QString()},
                       {Text("rsmessbereichsanfang"), rangeStartList->currentText() + unit},
                       {Text("rsmessbereichsende"), rangeEndList->currentText() + unit},
                       blank,
                       {Text("rsausgang"), outputGroup->ItemText()},
                       {Text("rskennlinie"), characteristicGroup->ItemText()},
                       {Text("rsbeifehler"), errorBehaviourGroup->ItemText()},
                   });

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
