// Configuration report of the K38R71400 window: its lines, the two switch
// banks, the wiring picture and the diagram, from what the window shows.
#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "DiagramPainter.h"
#include "DipBankPainter.h"
#include "DipSwitches.h"
#include "FrameStrings.h"
#include "K38r71400Form.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"
#include "ReportPictures.h"

namespace {
// Written on the page when no tag is set, so one can be filled in by hand.
const QString kNoTag(29, '_');

TReportPicture DipBankPicture(uint32_t switches) {
  TReportPicture picture;
  picture.Size = QSizeF(kDipBankWidth, kDipBankHeight);
  picture.Paint = [switches](QPainter& p, const QRectF& target) {
    PaintDipBank(p, switches, 0, target);
  };
  return picture;
}
}  // namespace

TReportPage TK38R71400Form::BuildReportPage() const {
  const TDeviceRecord& r = Record();
  TReportPage page;
  page.Title = FrameString(FrameText::ReportTitle);
  page.VersionText = FrameString(FrameText::ReportVersion);
  page.DipCaption = Text("rsdipschalter");
  page.DateSignature = FrameString(FrameText::ReportDateSignature);
  page.WriteError = FrameString(FrameText::FileWriteError);
  page.Subject = windowTitle();
  // A fresh record holds a single blank: that is no tag either.
  page.Tag = FixedTextToString(r.Messstelle).trimmed();

  const QString firmware = FormatFirmware(r.Firmware);
  const TReportRow blank;
  page.Rows = {
      {FrameString(FrameText::MeasuringPoint), page.Tag.isEmpty() ? kNoTag : page.Tag},
      blank,
      {FrameString(FrameText::ReportDevice), titleLabel->text()},
      {FrameString(FrameText::ReportFirmware),
       FrameString(FrameText::ReportVersion) + " " + firmware},
  };
  if (r.SerialNo != 0)
    page.Rows.push_back({FrameString(FrameText::ReportSerialNumber),
                         QString::asprintf("%08u", unsigned(r.SerialNo))});
  page.Rows.insert(page.Rows.end(),
                   {
                       blank,
                       {Text("rssensor"), sensorGroup->ItemText()},
                       {Text("rskompensation"), compensationGroup->ItemText()},
                       blank,
                       {Text("rstemperaturmessbereich"), QString()},
                       {Text("rsmessbereichsanfang"), rangeStartList->currentText()},
                       {Text("rsmessbereichsende"), rangeEndList->currentText()},
                       blank,
                       {Text("rsausgang"), outputGroup->ItemText()},
                       {Text("rskennlinie"), characteristicGroup->ItemText()},
                       {Text("rsbeifehler"), errorBehaviourGroup->ItemText()},
                   });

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
  page.Diagram.Size = QSizeF(301, 173);
  page.Diagram.Paint = [diagram](QPainter& p, const QRectF& target) {
    PaintDiagram(p, diagram, target);
  };
  return page;
}
