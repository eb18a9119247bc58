// Drawing parts of the KR71100 window: span errors and the enabling rule,
// wiring picture with its extra rows, diagram, DIP-switch banks, terminal
// block with its hover hints and the diagram readout. ComputeKr71100Views
// decides everything; this file only hands the results to the controls.
//
// Everything is drawn synchronously: a changed parameter shows in the diagram
// and both banks before the handler returns.
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>

#include "DiagramPainter.h"
#include "DipBankPainter.h"
#include "DipSwitches.h"
#include "Kr71100Diagram.h"
#include "Kr71100Form.h"
#include "Kr71100Strings.h"
#include "PicturePainter.h"
#include "ResourceUnit.h"
#include "TerminalPictures.h"

void TKR71100Form::ColourRefused(QWidget* w, bool refused) {
  // Pale red behind a value that is refused (span too small, no number).
  static const QColor kRefused(0xFF, 0xBC, 0xC1);
  QPalette p = w->palette();
  p.setColor(QPalette::Base,
             refused ? kRefused : w->style()->standardPalette().color(QPalette::Base));
  w->setPalette(p);
}

void TKR71100Form::ShowViews(const TKr71100Views& v) {
  SpanError->setVisible(v.SpanError);
  if (!v.SpanErrorText.isEmpty()) {
    SpanError->setText(v.SpanErrorText);
    SpanError->adjustSize();
  }
  ColourRefused(AnfangFloatSpinEdit, v.SpanError);
  ColourRefused(EndFloatSpinEdit, v.SpanError);
  SpanError1->setVisible(v.OutputRangeVisible && v.OutputSpanError);
  ColourRefused(OutAnfangFloatSpinEdit, v.OutputRangeVisible && v.OutputSpanError);
  ColourRefused(OutEndFloatSpinEdit, v.OutputRangeVisible && v.OutputSpanError);

  // Wiring picture and the two extra rows.
  const qreal dpr = devicePixelRatioF();
  if (SelectedSensor()) {
    ImageAnschaltung->setPixmap(
        PicturePixmap(QString::fromLatin1(v.Input.Picture), ImageAnschaltung->size(), dpr));
    for (QWidget* w : {static_cast<QWidget*>(Label142), static_cast<QWidget*>(EditOfs2Wire),
                       static_cast<QWidget*>(Label144)})
      w->setVisible(v.Input.LineResistanceRow);
    for (QWidget* w : {static_cast<QWidget*>(Label143), static_cast<QWidget*>(EditManTemp),
                       static_cast<QWidget*>(Label145)})
      w->setVisible(v.Input.ColdJunctionRow);
  }

  DiagramGeometry.Valid = false;
  DiagrammImage->setPixmap(QPixmap::fromImage(RenderDiagram(v.Diagram)));
  DiagramGeometry = ComputeDiagramGeometry(v.Diagram);

  ImageDipS1->setPixmap(QPixmap::fromImage(
      RenderDipBank(DipBankSwitches(v.DipWord, 0), DipBankHighlight(v.DipWord, 0))));
  ImageDipS2->setPixmap(QPixmap::fromImage(
      RenderDipBank(v.DipWord == kKr71100NotOnSwitches ? 0 : DipBankSwitches(v.DipWord, 1), 0)));
  PCLabel->setVisible(v.PcModeOnly);

  // The save commands: only a configuration the device accepts is saved.
  for (QPushButton* b : {PutButton, SaveButton}) b->setEnabled(v.SavingAllowed);
  for (QAction* a : {MenuDeviceSave, MenuItem4, MenuItem5}) a->setEnabled(v.SavingAllowed);
}

void TKR71100Form::LoadTerminalPictures() {
  for (QLabel* l : {Image1, Image1Overlay, DiagrammImage, ImageDipS1, ImageDipS2, ImageAnschaltung})
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // mouse positions are picture pixels
  const qreal dpr = devicePixelRatioF();
  Image1->setPixmap(PicturePixmap(QString::fromLatin1(kKrBlockPicture), Image1->size(), dpr));
  Image1Overlay->setPixmap(
      PicturePixmap(QString::fromLatin1(kKrBlockOverlay), Image1Overlay->size(), dpr));
  Image1Overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
  Image1Overlay->raise();
  Image1Overlay->hide();
}

void TKR71100Form::onTerminalHover(const QPoint& pos) {
  Image1Overlay->show();
  if (const TTerminalRegion* r = FindTerminal(KrTerminalRegions(), pos)) {
    const QString hint = TerminalHint(*r, Kr71100Strings()[r->String]);
    if (Image1->toolTip() != hint) {
      Image1->setToolTip(hint);
      if (QToolTip::isVisible()) QToolTip::showText(Image1->mapToGlobal(pos), hint, Image1);
    }
  } else if (!Image1->toolTip().isEmpty()) {
    Image1->setToolTip(QString());
    QToolTip::hideText();
  }
}

void TKR71100Form::onTerminalLeft() {
  Image1->setToolTip(QString());
  QToolTip::hideText();
  Image1Overlay->hide();
}

void TKR71100Form::onDiagramHover(const QPoint& pos) {
  const TKr71100Sensor* sensor = SelectedSensor();
  if (!sensor) {
    ValueLabel->clear();
    return;
  }
  ValueLabel->setText(DiagramReadout(DiagramGeometry, pos.x(), pos.y(),
                                     Kr71100ReadoutTexts(*sensor, TempUnitText()), QLocale()));
}

void TKR71100Form::onDiagramLeft() { ValueLabel->clear(); }
