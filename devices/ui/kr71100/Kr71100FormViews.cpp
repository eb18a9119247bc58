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
#include "FrameStrings.h"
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
  spanErrorLabel->setVisible(v.SpanError);
  if (!v.SpanErrorText.isEmpty()) {
    spanErrorLabel->setText(v.SpanErrorText);
    spanErrorLabel->adjustSize();
  }
  ColourRefused(rangeStartEdit, v.SpanError);
  ColourRefused(rangeEndEdit, v.SpanError);
  outputSpanErrorLabel->setVisible(v.OutputRangeVisible && v.OutputSpanError);
  ColourRefused(outputBeginEdit, v.OutputRangeVisible && v.OutputSpanError);
  ColourRefused(outputEndEdit, v.OutputRangeVisible && v.OutputSpanError);

  // Wiring picture and the two extra rows.
  const qreal dpr = devicePixelRatioF();
  if (SelectedSensor()) {
    wiringPicture->setPixmap(
        PicturePixmap(QString::fromLatin1(v.Input.Picture), wiringPicture->size(), dpr));
    for (QWidget* w :
         {static_cast<QWidget*>(lineResistanceLabel), static_cast<QWidget*>(lineResistanceEdit),
          static_cast<QWidget*>(lineResistanceUnitLabel)})
      w->setVisible(v.Input.LineResistanceRow);
    for (QWidget* w :
         {static_cast<QWidget*>(coldJunctionLabel), static_cast<QWidget*>(coldJunctionEdit),
          static_cast<QWidget*>(coldJunctionUnitLabel)})
      w->setVisible(v.Input.ColdJunctionRow);
  }

  DiagramGeometry.Valid = false;
  diagramPicture->setPixmap(
      QPixmap::fromImage(RenderDiagram(v.Diagram, diagramPicture->devicePixelRatioF())));
  DiagramGeometry = ComputeDiagramGeometry(v.Diagram);

  dipS1Picture->setPixmap(QPixmap::fromImage(RenderDipBank(DipBankSwitches(v.DipWord, 0),
                                                           DipBankHighlight(v.DipWord, 0),
                                                           dipS1Picture->devicePixelRatioF())));
  dipS2Picture->setPixmap(QPixmap::fromImage(
      RenderDipBank(v.DipWord == kKr71100NotOnSwitches ? 0 : DipBankSwitches(v.DipWord, 1), 0,
                    dipS2Picture->devicePixelRatioF())));
  // The 6-pixel digits of the banks are hard to read: the same in words.
  dipS1Picture->setToolTip(
      DipBankInWords(QStringLiteral("S1"), DipBankSwitches(v.DipWord, 0)));
  dipS2Picture->setToolTip(DipBankInWords(
      QStringLiteral("S2"),
      v.DipWord == kKr71100NotOnSwitches ? 0 : DipBankSwitches(v.DipWord, 1)));
  pcModeOnlyLabel->setVisible(v.PcModeOnly);

  CheckNumbers();
}

void TKR71100Form::CheckNumbers() {
  // Text that is no number blocks saving like a span error: only a
  // configuration the device accepts, and one the record holds as shown, is
  // saved.
  const QLineEdit* invalid = InvalidNumberEdit();
  ColourRefused(lineResistanceEdit, invalid == lineResistanceEdit);
  ColourRefused(coldJunctionEdit, invalid == coldJunctionEdit);
  numberErrorLabel->setText(FrameString(FrameText::NotANumber));
  numberErrorLabel->adjustSize();
  numberErrorLabel->setVisible(invalid != nullptr);
  const bool allowed = views_.SavingAllowed && !invalid;
  for (QPushButton* b : {saveInDeviceButton, saveDatasetButton}) b->setEnabled(allowed);
  for (QAction* a : {saveInDeviceAction, saveAction, saveAsAction}) a->setEnabled(allowed);
}

void TKR71100Form::LoadTerminalPictures() {
  for (QLabel* l : {terminalPicture, terminalHighlight, diagramPicture, dipS1Picture, dipS2Picture,
                    wiringPicture})
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // mouse positions are picture pixels
  LoadTerminalBlock(terminalHighlight, QString::fromLatin1(kKrBlockPicture),
                    QString::fromLatin1(kKrBlockOverlay));
}

void TKR71100Form::onTerminalHover(const QPoint& pos) {
  ShowTerminalHint(KrTerminalRegions(), pos);
}

void TKR71100Form::onDiagramHover(const QPoint& pos) {
  const TKr71100Sensor* sensor = SelectedSensor();
  if (!sensor) {
    readoutLabel->clear();
    return;
  }
  readoutLabel->setText(DiagramReadout(DiagramGeometry, pos.x(), pos.y(),
                                       Kr71100ReadoutTexts(*sensor, TempUnitText()), QLocale()));
}

void TKR71100Form::onDiagramLeft() { readoutLabel->clear(); }
