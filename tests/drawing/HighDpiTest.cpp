// On a screen with two pixels per point (QT_SCALE_FACTOR=2, set before the
// application starts) the model windows draw the diagram and the DIP banks
// with twice the pixels, so lines and digits are sharp, while the windows
// keep their design size in points.
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "DiagramPainter.h"
#include "DipBankPainter.h"
#include "FakeSession.h"
#include "Kr713x0Form.h"
#include "QtTestRun.h"

namespace {

TEST(HighDpi, DiagramAndSwitchesAreDrawnAtTheScreensPixelRatio) {
  TFakeSession fake;
  auto form = std::make_unique<TKR71300Form>(fake.session, fake.services);
  form->onStartupTick();
  ASSERT_EQ(form->devicePixelRatioF(), 2.0);

  for (QLabel* label : {form->diagramPicture, form->dipS1Picture, form->dipS2Picture}) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QPixmap shown = label->pixmap();
    EXPECT_EQ(shown.devicePixelRatio(), 2.0);
    EXPECT_EQ(shown.size(), label->size() * 2);  // pixels
    EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(label->size()));
  }
  EXPECT_EQ(form->diagramPicture->size(), QSize(301, 173));
  EXPECT_EQ(form->dipS1Picture->size(), QSize(kDipBankWidth, kDipBankHeight));

  // Drawn with twice the pixels, not a 1x picture blown up: the sharp
  // picture has detail (half-point steps) that doubling the pixels of the
  // 1x one cannot have.
  const QImage sharp =
      form->diagramPicture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage blownUp =
      form->diagramPicture->pixmap().toImage().scaled(301, 173).scaled(602, 346).convertToFormat(
          QImage::Format_RGB32);
  EXPECT_NE(sharp, blownUp);

  fake.state.FileModified = false;  // no save prompt on close
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return RunQtTests(argc, argv);
}
