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
  EXPECT_EQ(form->DiagrammImage->pixmap().size(), QSize(301, 173));
  EXPECT_EQ(form->ImageDipS1->pixmap().size(), QSize(116, 40));
  EXPECT_EQ(form->ImageDipS2->pixmap().size(), QSize(116, 40));
  EXPECT_FALSE(form->Image1->pixmap().isNull());
  EXPECT_FALSE(form->ImageAnschaltung->pixmap().isNull());
  EXPECT_TRUE(form->DiagramGeometry.Valid);
  // Default configuration: every switch OFF.
  EXPECT_EQ(Picture(form->ImageDipS1), RenderDipBank(0));
  EXPECT_EQ(Picture(form->ImageDipS2), RenderDipBank(0));
}

TEST_F(Kr713x0Views, ParameterChangeRedrawsWithinTheHandler) {
  const QImage diagramBefore = Picture(form->DiagrammImage);
  // No event processing between the click and the checks.
  form->AusgangRadioGroup->SetItemIndex(1);  // 4 ... 20 mA: output code 1 on S2 switch 7
  EXPECT_NE(Picture(form->DiagrammImage), diagramBefore);
  EXPECT_EQ(Picture(form->ImageDipS2), RenderDipBank(1u << 6));
  form->KennlinieRadioGroup->SetItemIndex(1);  // falling: switch 9
  EXPECT_EQ(Picture(form->ImageDipS2), RenderDipBank(1u << 6 | 1u << 8));
  EXPECT_EQ(form->ComputeDipWord(), 1u << 16 | 1u << 18);
}

TEST_F(Kr713x0Views, FahrenheitKeepsSwitchesAndCurve) {
  form->FehlerRadioGroup->SetItemIndex(1);
  const QImage s1 = Picture(form->ImageDipS1), s2 = Picture(form->ImageDipS2);
  const TCharacteristic curve = form->DiagramGeometry.Curve;
  form->onTemperatureUnitChosen(form->MenuItem19);
  EXPECT_EQ(form->StartTempComboBox->currentText(), "32");
  EXPECT_EQ(Picture(form->ImageDipS1), s1);
  EXPECT_EQ(Picture(form->ImageDipS2), s2);
  EXPECT_DOUBLE_EQ(form->DiagramGeometry.Curve.XA, curve.XA);
  EXPECT_DOUBLE_EQ(form->DiagramGeometry.Curve.XB, curve.XB);
  EXPECT_DOUBLE_EQ(form->DiagramGeometry.Start, 32.0);
}

TEST_F(Kr713x0Views, TerminalHoverShowsHighlightAndHint) {
  Move(form->Image1, QPoint(90, 20));
  EXPECT_TRUE(form->Image1Overlay->isVisibleTo(form.get()));
  EXPECT_EQ(form->Image1->toolTip(), "(8) Hilfsenergie -");
  Move(form->Image1, QPoint(30, 130));
  EXPECT_EQ(form->Image1->toolTip(), "(1) Eingang");
  Move(form->Image1, QPoint(50, 70));  // between the rows: no hint, highlight stays
  EXPECT_TRUE(form->Image1->toolTip().isEmpty());
  EXPECT_TRUE(form->Image1Overlay->isVisibleTo(form.get()));
  Leave(form->Image1);
  EXPECT_FALSE(form->Image1Overlay->isVisibleTo(form.get()));
  EXPECT_TRUE(form->Image1->toolTip().isEmpty());
}

TEST_F(Kr713x0Views, DiagramReadoutFollowsTheMouse) {
  QLocale::setDefault(QLocale(QLocale::German));
  form->AusgangRadioGroup->SetItemIndex(1);
  Move(form->DiagrammImage, QPoint(167, 60));
  EXPECT_EQ(form->ValueLabel->text(), QString::fromUtf8("Temp: 50 °C - Ausgang: 12,00 mA"));
  Move(form->DiagrammImage, QPoint(20, 60));  // left of the plot
  EXPECT_TRUE(form->ValueLabel->text().isEmpty());
  Move(form->DiagrammImage, QPoint(291, 60));
  EXPECT_EQ(form->ValueLabel->text(), QString::fromUtf8("Temp: 114 °C - Ausgang: 20,50 mA"));
  Leave(form->DiagrammImage);
  EXPECT_TRUE(form->ValueLabel->text().isEmpty());
}
}  // namespace
