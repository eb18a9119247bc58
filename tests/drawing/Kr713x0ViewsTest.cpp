// The drawing parts of the KR713x0 window: pictures follow a parameter change
// at once, the terminal hover and the diagram readout under the mouse.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <memory>

#include "DipBankPainter.h"
#include "DipSwitches.h"
#include "FakeSession.h"
#include "Kr713x0Form.h"
#include "RadioGroup.h"

namespace {
class Kr713x0Views : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window alone, on a session of its own: nothing else of the
    // program exists.
    form = std::make_unique<TKR71300Form>(fake.session, fake.services);
    form->onStartupTick();  // the start-up tick, without waiting for it
  }
  void TearDown() override {
    fake.state.FileModified = false;  // no save prompt on close
    form.reset();
    QLocale::setDefault(QLocale::c());
  }

  TFakeSession fake;
  static QImage Picture(QLabel* l) { return l->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
  static void Move(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
  static void Leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
  }

  std::unique_ptr<TKr713x0Form> form;
};

TEST_F(Kr713x0Views, StartUpShowsAllPictures) {
  EXPECT_EQ(form->diagramPicture->pixmap().size(), QSize(301, 173));
  EXPECT_EQ(form->dipS1Picture->pixmap().size(), QSize(116, 40));
  EXPECT_EQ(form->dipS2Picture->pixmap().size(), QSize(116, 40));
  EXPECT_FALSE(form->terminalPicture->pixmap().isNull());
  EXPECT_FALSE(form->wiringPicture->pixmap().isNull());
  EXPECT_TRUE(form->DiagramGeometry.Valid);
  // Default configuration: every switch OFF.
  EXPECT_EQ(Picture(form->dipS1Picture), RenderDipBank(0));
  EXPECT_EQ(Picture(form->dipS2Picture), RenderDipBank(0));
}

TEST_F(Kr713x0Views, ParameterChangeRedrawsWithinTheHandler) {
  const QImage diagramBefore = Picture(form->diagramPicture);
  // No event processing between the click and the checks.
  form->outputGroup->SetItemIndex(1);  // 4 ... 20 mA: output code 1 on S2 switch 7
  EXPECT_NE(Picture(form->diagramPicture), diagramBefore);
  EXPECT_EQ(Picture(form->dipS2Picture), RenderDipBank(1u << 6));
  form->characteristicGroup->SetItemIndex(1);  // falling: switch 9
  EXPECT_EQ(Picture(form->dipS2Picture), RenderDipBank(1u << 6 | 1u << 8));
  EXPECT_EQ(form->ComputeDipWord(), 1u << 16 | 1u << 18);
}

// The banks' digits are 6 pixels high: each says in words which switches are
// ON, and follows every change and the language.
TEST_F(Kr713x0Views, EachBankSaysInWordsWhichSwitchesAreOn) {
  // The program switches the language; the window retranslates.
  fake.state.Language = QStringLiteral("de_DE");
  form->onLanguageChosen(0);
  EXPECT_EQ(form->dipS2Picture->toolTip(), "S2: alle OFF");
  form->outputGroup->SetItemIndex(1);
  form->characteristicGroup->SetItemIndex(1);
  EXPECT_EQ(form->dipS2Picture->toolTip(), "S2: 7, 9 ON");
  fake.state.Language = QStringLiteral("en_EN");
  form->onLanguageChosen(1);
  EXPECT_EQ(form->dipS2Picture->toolTip(), "S2: 7, 9 ON");
  form->characteristicGroup->SetItemIndex(0);
  form->outputGroup->SetItemIndex(0);
  EXPECT_EQ(form->dipS2Picture->toolTip(), "S2: all OFF");
  EXPECT_TRUE(form->dipS1Picture->toolTip().startsWith("S1: ")) << form->dipS1Picture->toolTip().toStdString();
}

TEST_F(Kr713x0Views, FahrenheitKeepsSwitchesAndCurve) {
  form->errorBehaviourGroup->SetItemIndex(1);
  const QImage s1 = Picture(form->dipS1Picture), s2 = Picture(form->dipS2Picture);
  const TCharacteristic curve = form->DiagramGeometry.Curve;
  form->onTemperatureUnitChosen(form->fahrenheitAction);
  EXPECT_EQ(form->rangeStartList->currentText(), "32");
  EXPECT_EQ(Picture(form->dipS1Picture), s1);
  EXPECT_EQ(Picture(form->dipS2Picture), s2);
  EXPECT_DOUBLE_EQ(form->DiagramGeometry.Curve.XA, curve.XA);
  EXPECT_DOUBLE_EQ(form->DiagramGeometry.Curve.XB, curve.XB);
  EXPECT_DOUBLE_EQ(form->DiagramGeometry.Start, 32.0);
}

TEST_F(Kr713x0Views, TerminalHoverShowsHighlightAndHint) {
  Move(form->terminalPicture, QPoint(90, 20));
  EXPECT_TRUE(form->terminalHighlight->isVisibleTo(form.get()));
  EXPECT_EQ(form->terminalPicture->toolTip(), "(8) Hilfsenergie -");
  Move(form->terminalPicture, QPoint(30, 130));
  EXPECT_EQ(form->terminalPicture->toolTip(), "(1) Eingang");
  Move(form->terminalPicture, QPoint(50, 70));  // between the rows: no hint, highlight stays
  EXPECT_TRUE(form->terminalPicture->toolTip().isEmpty());
  EXPECT_TRUE(form->terminalHighlight->isVisibleTo(form.get()));
  Leave(form->terminalPicture);
  EXPECT_FALSE(form->terminalHighlight->isVisibleTo(form.get()));
  EXPECT_TRUE(form->terminalPicture->toolTip().isEmpty());
}

TEST_F(Kr713x0Views, DiagramReadoutFollowsTheMouse) {
  QLocale::setDefault(QLocale(QLocale::German));
  form->outputGroup->SetItemIndex(1);
  Move(form->diagramPicture, QPoint(167, 60));
  EXPECT_EQ(form->readoutLabel->text(), QString::fromUtf8("Temp: 50 °C - Ausgang: 12,00 mA"));
  Move(form->diagramPicture, QPoint(20, 60));  // left of the plot
  EXPECT_TRUE(form->readoutLabel->text().isEmpty());
  Move(form->diagramPicture, QPoint(291, 60));
  EXPECT_EQ(form->readoutLabel->text(), QString::fromUtf8("Temp: 114 °C - Ausgang: 20,50 mA"));
  Leave(form->diagramPicture);
  EXPECT_TRUE(form->readoutLabel->text().isEmpty());
}
}  // namespace
