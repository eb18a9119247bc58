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
#include "FrameStrings.h"
#include "K38r71400Form.h"
#include "PicturePainter.h"
#include "RadioGroup.h"
#include "TerminalPictures.h"

namespace {
constexpr char kBlockPicture[] = "IDB_K38R71400";
}

void TK38R71400Form::UpdateConnectionPicture() {
  wiringPicture->setPixmap(
      PicturePixmap(QString::fromLatin1(K38ConnectionPicture(sensorGroup->ItemIndex(),
                                                             compensationGroup->ItemIndex())),
                    wiringPicture->size(), devicePixelRatioF()));
}

void TK38R71400Form::UpdateDiagram() {
  DiagramGeometry.Valid = false;
  // The range is the pair of integers the span check reads; the axis keeps
  // the list texts as they stand (they already end in "°C").
  const QString startText = rangeStartList->currentText();
  const QString endText = rangeEndList->currentText();
  TDiagramInput in = KrDiagramInput(
      std::clamp(outputGroup->ItemIndex(), 0, 3), std::max(0, characteristicGroup->ItemIndex()),
      std::max(0, errorBehaviourGroup->ItemIndex()), QString::number(K38RangeValue(startText, 0)),
      QString::number(K38RangeValue(endText, 100)), QStringLiteral("°C"),
      palette().color(QPalette::Window));
  in.StartText = startText;
  in.EndText = endText;
  diagramPicture->setPixmap(
      QPixmap::fromImage(RenderDiagram(in, diagramPicture->devicePixelRatioF())));
  DiagramGeometry = ComputeDiagramGeometry(in);
}

void TK38R71400Form::UpdateDipPictures() {
  // Every word can be set on the switches: no highlight.
  const uint32_t w = ComputeConfigWord();
  dipS1Picture->setPixmap(QPixmap::fromImage(
      RenderDipBank(DipBankSwitches(w, 0), 0, dipS1Picture->devicePixelRatioF())));
  dipS2Picture->setPixmap(QPixmap::fromImage(
      RenderDipBank(DipBankSwitches(w, 1), 0, dipS2Picture->devicePixelRatioF())));
  // The 6-pixel digits of the banks are hard to read: the same in words.
  dipS1Picture->setToolTip(DipBankInWords(QStringLiteral("S1"), DipBankSwitches(w, 0)));
  dipS2Picture->setToolTip(DipBankInWords(QStringLiteral("S2"), DipBankSwitches(w, 1)));
}

void TK38R71400Form::LoadTerminalPictures() {
  for (QLabel* l : {terminalPicture, terminalHighlight, diagramPicture, dipS1Picture, dipS2Picture,
                    wiringPicture})
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // mouse positions are picture pixels
  LoadTerminalBlock(terminalHighlight, QString::fromLatin1(kBlockPicture),
                    QString::fromLatin1(kK38rBlockOverlay));
}

void TK38R71400Form::onTerminalHover(const QPoint& pos) {
  ShowTerminalHint(K38rTerminalRegions(), pos);
}

void TK38R71400Form::onDiagramHover(const QPoint& pos) {
  // "Temp: 50 °C - Ausgang: 12,00 mA": the unit is part of the caption text.
  const TReadoutTexts texts{Text("rstemp"), QString(), " " + Text("rscausgang")};
  readoutLabel->setText(DiagramReadout(DiagramGeometry, pos.x(), pos.y(), texts, QLocale()));
}

void TK38R71400Form::onDiagramLeft() { readoutLabel->clear(); }
