// Drawing parts of the KR71300 / KR71500 / KR71700 / KR71900 window: wiring
// picture, transfer-function diagram, DIP-switch banks, terminal block with
// its hover hints. The window calls these from UpdateViews (in this order:
// connection picture, diagram, DIP pictures), from the start-up tick and the
// language switch (LoadTerminalPictures), and routes the mouse events of
// Image1 and DiagrammImage to the four mouse handlers.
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
#include "Kr713x0Form.h"
#include "PicturePainter.h"
#include "RadioGroup.h"
#include "TerminalPictures.h"

void TKr713x0Form::UpdateConnectionPicture() {
  ImageAnschaltung->setPixmap(
      PicturePixmap(QString::fromLatin1(ConnectionPicture(Info(), KompensationComboBox->currentIndex())),
                    ImageAnschaltung->size(), devicePixelRatioF()));
}

void TKr713x0Form::UpdateDiagram() {
  DiagramGeometry.Valid = false;
  // The diagram keeps its exact pixels (1:1), as the readout is in those pixels.
  const TDiagramInput in = KrDiagramInput(
      Kr713x0OutputIndex(AusgangRadioGroup->ItemIndex()),
      std::max(0, KennlinieRadioGroup->ItemIndex()), std::max(0, FehlerRadioGroup->ItemIndex()),
      StartTempComboBox->currentText(), EndTempComboBox->currentText(), TempUnitText(),
      palette().color(QPalette::Window));
  DiagrammImage->setPixmap(QPixmap::fromImage(RenderDiagram(in)));
  DiagramGeometry = ComputeDiagramGeometry(in);
}

void TKr713x0Form::UpdateDipPictures() {
  const uint32_t w = ComputeDipWord();
  ImageDipS1->setPixmap(
      QPixmap::fromImage(RenderDipBank(DipBankSwitches(w, 0), DipBankHighlight(w, 0))));
  ImageDipS2->setPixmap(QPixmap::fromImage(RenderDipBank(DipBankSwitches(w, 1), 0)));
}

void TKr713x0Form::LoadTerminalPictures() {
  for (QLabel* l : {Image1, Image1Overlay, DiagrammImage, ImageDipS1, ImageDipS2, ImageAnschaltung})
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // mouse positions are picture pixels
  const qreal dpr = devicePixelRatioF();
  Image1->setPixmap(PicturePixmap(QString::fromLatin1(kKrBlockPicture), Image1->size(), dpr));
  Image1Overlay->setPixmap(
      PicturePixmap(QString::fromLatin1(kKrBlockOverlay), Image1Overlay->size(), dpr));
  // The highlight lies over the block; it lets the mouse through, so the
  // block keeps receiving the moves that keep it visible.
  Image1Overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
  Image1Overlay->raise();
  Image1Overlay->hide();
}

void TKr713x0Form::onTerminalHover(const QPoint& pos) {
  Image1Overlay->show();
  if (const TTerminalRegion* r = FindTerminal(KrTerminalRegions(), pos)) {
    const QString hint = TerminalHint(*r, Text(r->String));
    if (Image1->toolTip() != hint) {
      Image1->setToolTip(hint);
      // Moving from one terminal to the next replaces a hint already shown.
      if (QToolTip::isVisible()) QToolTip::showText(Image1->mapToGlobal(pos), hint, Image1);
    }
  } else if (!Image1->toolTip().isEmpty()) {
    Image1->setToolTip(QString());
    QToolTip::hideText();
  }
}

void TKr713x0Form::onTerminalLeft() {
  Image1->setToolTip(QString());
  QToolTip::hideText();
  Image1Overlay->hide();
}

void TKr713x0Form::onDiagramHover(const QPoint& pos) {
  const TReadoutTexts texts{Text("rstemp"), " " + TempUnitText(), Text("rscausgang")};
  ValueLabel->setText(DiagramReadout(DiagramGeometry, pos.x(), pos.y(), texts, QLocale()));
}

void TKr713x0Form::onDiagramLeft() { ValueLabel->clear(); }
