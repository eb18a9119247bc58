// Drawing parts of the KR71300 / KR71500 / KR71700 / KR71900 window: wiring
// picture, transfer-function diagram, DIP-switch banks, terminal block with
// its hover hints. The window calls these from UpdateViews (in this order:
// connection picture, diagram, DIP pictures), from the start-up tick and the
// language switch (LoadTerminalPictures), and routes the mouse events of
// terminalPicture and diagramPicture to the four mouse handlers.
//
// Everything is drawn synchronously: a changed parameter shows in the diagram
// and both banks before the handler returns, so a screenshot or the report
// taken right after a click never sees the previous configuration.
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QToolTip>
#include <algorithm>

#include "DiagramPainter.h"
#include "DipBankPainter.h"
#include "DipSwitches.h"
#include "FrameStrings.h"
#include "Kr713x0Form.h"
#include "PicturePainter.h"
#include "RadioGroup.h"
#include "TerminalPictures.h"

void TKr713x0Form::UpdateConnectionPicture() {
  wiringPicture->setPixmap(
      PicturePixmap(QString::fromLatin1(ConnectionPicture(Info(), connectionList->currentIndex())),
                    wiringPicture->size(), devicePixelRatioF()));
}

void TKr713x0Form::UpdateDiagram() {
  DiagramGeometry.Valid = false;
  // The diagram keeps its exact points (1:1), as the readout is in those points.
  const TDiagramInput in = KrDiagramInput(
      Kr713x0OutputIndex(outputGroup->ItemIndex()), std::max(0, characteristicGroup->ItemIndex()),
      std::max(0, errorBehaviourGroup->ItemIndex()), rangeStartList->currentText(),
      rangeEndList->currentText(), TempUnitText(), palette().color(QPalette::Window));
  diagramPicture->setPixmap(
      QPixmap::fromImage(RenderDiagram(in, diagramPicture->devicePixelRatioF())));
  DiagramGeometry = ComputeDiagramGeometry(in);
}

void TKr713x0Form::UpdateDipPictures() {
  const uint32_t w = ComputeDipWord();
  dipS1Picture->setPixmap(QPixmap::fromImage(RenderDipBank(
      DipBankSwitches(w, 0), DipBankHighlight(w, 0), dipS1Picture->devicePixelRatioF())));
  dipS2Picture->setPixmap(QPixmap::fromImage(
      RenderDipBank(DipBankSwitches(w, 1), 0, dipS2Picture->devicePixelRatioF())));
  // The 6-pixel digits of the banks are hard to read: the same in words.
  dipS1Picture->setToolTip(DipBankInWords(QStringLiteral("S1"), DipBankSwitches(w, 0)));
  dipS2Picture->setToolTip(DipBankInWords(QStringLiteral("S2"), DipBankSwitches(w, 1)));
}

void TKr713x0Form::LoadTerminalPictures() {
  for (QLabel* l : {terminalPicture, terminalHighlight, diagramPicture, dipS1Picture, dipS2Picture,
                    wiringPicture})
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // mouse positions are picture pixels
  LoadTerminalBlock(terminalHighlight, QString::fromLatin1(kKrBlockPicture),
                    QString::fromLatin1(kKrBlockOverlay));
}

void TKr713x0Form::onTerminalHover(const QPoint& pos) {
  ShowTerminalHint(KrTerminalRegions(), pos);
}

void TKr713x0Form::onDiagramHover(const QPoint& pos) {
  const TReadoutTexts texts{Text("rstemp"), " " + TempUnitText(), Text("rscausgang")};
  readoutLabel->setText(DiagramReadout(DiagramGeometry, pos.x(), pos.y(), texts, QLocale()));
}

void TKr713x0Form::onDiagramLeft() { readoutLabel->clear(); }
