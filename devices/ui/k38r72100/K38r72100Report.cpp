// Configuration report of the K38R72100 window: the rows of the page and its
// pictures, from what the window shows. The page has no DIP-switch banks.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>

#include "DeviceRecord.h"
#include "DiagramPainter.h"
#include "FrameStrings.h"
#include "K38r72100Form.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"
#include "ReportParts.h"
#include "ReportPictures.h"
#include "ResourceUnit.h"

namespace {

// Unit of the range lines, by sensor code.
QString RangeLineUnit(uint8_t code) {
  if (code == 8) return QStringLiteral(" %");
  if (code == 9 || code == 10) return QStringLiteral(" mV");
  if (code == kK72ResistanceCode) return QStringLiteral(" Ohm");
  return QStringLiteral(" °C");
}
}  // namespace

TReportPage TK38R72100Form::BuildReportPage() const {
  TReportPage page = ReportFrame();
  page.ShowDip = false;
  const TReportRow blank;
  const QString unit = RangeLineUnit(SelectedSensor().Code);
  page.Rows.push_back(blank);
  page.Rows.push_back({Text("rssensor"), sensorList->currentText()});
  page.Rows.push_back({Text("rskompensation"), connectionList->currentText()});
  // isVisibleTo: the rows count as shown also while the window is hidden
  // (a report printed right after opening a file).
  if (lineResistanceEdit->isVisibleTo(client))
    page.Rows.push_back({Text("rsofs2wire"), lineResistanceEdit->text().trimmed() + " Ohm"});
  if (coldJunctionEdit->isVisibleTo(client))
    page.Rows.push_back({Text("rsmantemp"), coldJunctionEdit->text().trimmed() + " °C"});
  page.Rows.insert(
      page.Rows.end(),
      {
          blank,
          {Text("rsmessbereich"), QString()},
          {Text("rsmessbereichsanfang"), QString::asprintf("%.1f", rangeStartEdit->value()) + unit},
          {Text("rsmessbereichsende"), QString::asprintf("%.1f", rangeEndEdit->value()) + unit},
          blank,
          {Text("rsausgang"), outputGroup->ItemText()},
          {Text("rskennlinie"), characteristicGroup->ItemText()},
          {Text("rsbeifehler"), errorBehaviourGroup->ItemText()},
      });

  page.Wiring = BitmapPicture(QString::fromLatin1(ConnectionPicture()));
  const TDiagramInput diagram = DiagramInput();
  page.Diagram = DiagramPicture(diagram);
  return page;
}
