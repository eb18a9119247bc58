// Drawing parts of the K38R71400 window: wiring picture, transfer-function
// diagram, the two switch banks and the terminal block with its hover hints.
// Everything is drawn synchronously, so a picture never shows the previous
// configuration after a handler returns.
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QToolTip>
#include <algorithm>

#include "DiagramPainter.h"
#include "DipBankPainter.h"
#include "DipSwitches.h"
#include "K38r71400Form.h"
#include "PicturePainter.h"
#include "RadioGroup.h"
#include "TerminalPictures.h"

namespace {
constexpr char kBlockPicture[] = "IDB_K38R71400";
}

void TK38R71400Form::UpdateConnectionPicture() {
  ImageAnschaltung->setPixmap(PicturePixmap(
      QString::fromLatin1(
          K38ConnectionPicture(SensorRadioGroup->ItemIndex(), KompensationRadioGroup->ItemIndex())),
      ImageAnschaltung->size(), devicePixelRatioF()));
}

void TK38R71400Form::UpdateDiagram() {
  DiagramGeometry.Valid = false;
  // The range is the pair of integers the span check reads; the axis keeps
  // the list texts as they stand (they already end in "°C").
  const QString startText = StartTempComboBox->currentText();
  const QString endText = EndTempComboBox->currentText();
  TDiagramInput in = KrDiagramInput(
      std::clamp(AusgangRadioGroup->ItemIndex(), 0, 3),
      std::max(0, KennlinieRadioGroup->ItemIndex()), std::max(0, FehlerRadioGroup->ItemIndex()),
      QString::number(K38RangeValue(startText, 0)), QString::number(K38RangeValue(endText, 100)),
      QStringLiteral("°C"), palette().color(QPalette::Window));
  in.StartText = startText;
  in.EndText = endText;
  DiagrammImage->setPixmap(QPixmap::fromImage(RenderDiagram(in)));
  DiagramGeometry = ComputeDiagramGeometry(in);
}

void TK38R71400Form::UpdateDipPictures() {
  // Every word can be set on the switches: no highlight.
  const uint32_t w = ComputeConfigWord();
  ImageDipS1->setPixmap(QPixmap::fromImage(RenderDipBank(DipBankSwitches(w, 0), 0)));
  ImageDipS2->setPixmap(QPixmap::fromImage(RenderDipBank(DipBankSwitches(w, 1), 0)));
}

void TK38R71400Form::LoadTerminalPictures() {
  for (QLabel* l : {Image1, Image1Overlay, DiagrammImage, ImageDipS1, ImageDipS2, ImageAnschaltung})
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // mouse positions are picture pixels
  const qreal dpr = devicePixelRatioF();
  Image1->setPixmap(PicturePixmap(QString::fromLatin1(kBlockPicture), Image1->size(), dpr));
  Image1Overlay->setPixmap(
      PicturePixmap(QString::fromLatin1(kK38rBlockOverlay), Image1Overlay->size(), dpr));
  Image1Overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
  Image1Overlay->raise();
  Image1Overlay->hide();
}

void TK38R71400Form::onTerminalHover(const QPoint& pos) {
  Image1Overlay->show();
  if (const TTerminalRegion* r = FindTerminal(K38rTerminalRegions(), pos)) {
    const QString hint = TerminalHint(*r, Text(r->String));
    if (Image1->toolTip() != hint) {
      Image1->setToolTip(hint);
      if (QToolTip::isVisible()) QToolTip::showText(Image1->mapToGlobal(pos), hint, Image1);
    }
  } else if (!Image1->toolTip().isEmpty()) {
    Image1->setToolTip(QString());
    QToolTip::hideText();
  }
}

void TK38R71400Form::onTerminalLeft() {
  Image1->setToolTip(QString());
  QToolTip::hideText();
  Image1Overlay->hide();
}

void TK38R71400Form::onDiagramHover(const QPoint& pos) {
  // "Temp: 50 °C - Ausgang: 12,00 mA": the unit is part of the caption text.
  const TReadoutTexts texts{Text("rstemp"), QString(), " " + Text("rscausgang")};
  ValueLabel->setText(DiagramReadout(DiagramGeometry, pos.x(), pos.y(), texts, QLocale()));
}

void TK38R71400Form::onDiagramLeft() { ValueLabel->clear(); }
