// Drawing parts of the K38R72100 window: wiring picture with the rows of the
// line resistance and the manual cold junction, transfer-function diagram,
// terminal block with its hover hints. This model has no DIP switches.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolTip>
#include <algorithm>

#include "DiagramPainter.h"
#include "K38r72100Form.h"
#include "NumberText.h"
#include "PicturePainter.h"
#include "RadioGroup.h"
#include "TerminalPictures.h"

const char* TK38R72100Form::ConnectionPicture() const {
  const int k = connectionList->currentIndex();
  switch (SelectedSensor().Class) {
    case TK72Class::Resistance:
      return k == 1 ? "IDB_3POL" : k == 2 ? "IDB_2POL" : "IDB_4POL";
    case TK72Class::Millivolt:
      return "IDB_MVINP";
    case TK72Class::Potentiometer:
      return "IDB_POTI";
    case TK72Class::Thermocouple:
      return k == 1 ? "IDB_TC_EXT" : "IDB_TC_INT";
  }
  return "IDB_4POL";
}

void TK38R72100Form::UpdateConnectionPicture() {
  wiringPicture->setPixmap(PicturePixmap(QString::fromLatin1(ConnectionPicture()),
                                         wiringPicture->size(), devicePixelRatioF()));
  const TK72Class c = SelectedSensor().Class;
  const int k = connectionList->currentIndex();
  const bool coldJunction = c == TK72Class::Thermocouple && k == kK72ManualCompensation;
  const bool lineResistance = c == TK72Class::Resistance && k == kK72TwoWire;
  for (QWidget* w :
       {static_cast<QWidget*>(coldJunctionLabel), static_cast<QWidget*>(coldJunctionEdit),
        static_cast<QWidget*>(coldJunctionUnitLabel)})
    w->setVisible(coldJunction);
  for (QWidget* w :
       {static_cast<QWidget*>(lineResistanceLabel), static_cast<QWidget*>(lineResistanceEdit),
        static_cast<QWidget*>(lineResistanceUnitLabel)})
    w->setVisible(lineResistance);
}

TDiagramInput TK38R72100Form::DiagramInput() const {
  const int output = OutputItem();
  TDiagramInput in;
  in.Output = output;
  // Error item 0 drives the output above its span.
  in.Curve = FixedCharacteristic(std::max(0, characteristicGroup->ItemIndex()),
                                 std::max(0, errorBehaviourGroup->ItemIndex()) == 0,
                                 K72Outputs()[static_cast<size_t>(output)].LiveZero());
  in.Start = rangeStartEdit->value();
  in.End = rangeEndEdit->value();
  const QString unit = " " + RangeUnit();
  // In the user's notation like the range edits they label, never grouped.
  in.StartText = FormatNumber(in.Start, 1) + unit;
  in.EndText = FormatNumber(in.End, 1) + unit;
  in.Background = palette().color(QPalette::Window);
  return in;
}

void TK38R72100Form::UpdateDiagram() {
  DiagramGeometry.Valid = false;
  const TDiagramInput in = DiagramInput();
  diagramPicture->setPixmap(
      QPixmap::fromImage(RenderDiagram(in, diagramPicture->devicePixelRatioF())));
  DiagramGeometry = ComputeDiagramGeometry(in);
}

void TK38R72100Form::LoadTerminalPictures() {
  for (QLabel* l : {terminalPicture, terminalHighlight, diagramPicture, wiringPicture})
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // mouse positions are picture pixels
  LoadTerminalBlock(terminalHighlight, QStringLiteral("IDB_K38R72100"),
                    QStringLiteral("IDB_KLEMMENNR"));
}

void TK38R72100Form::onTerminalHover(const QPoint& pos) {
  ShowTerminalHint(K38rTerminalRegions(), pos, false);
}

void TK38R72100Form::onDiagramHover(const QPoint& pos) {
  const TK72Sensor& s = SelectedSensor();
  // The resistance row reads out in °C like the thermometers: its unit is
  // only on the axis.
  TReadoutTexts texts{Text("rstemp"), QStringLiteral(" °C"), Text("rscausgang")};
  if (s.Class == TK72Class::Millivolt) texts = {Text("rsinput"), " mV", Text("rscausgang")};
  if (s.Class == TK72Class::Potentiometer)
    texts = {Text("rspotentiometer"), " %", Text("rscausgang")};
  readoutLabel->setText(DiagramReadout(DiagramGeometry, pos.x(), pos.y(), texts, QLocale()));
}

void TK38R72100Form::onDiagramLeft() { readoutLabel->clear(); }
