#include "DipBankPainter.h"

#include <QPen>

#include "PicturePainter.h"

namespace {
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kYellow(0xFF, 0xFF, 0x00);

// Switches in bank pixels. Each half is a rectangle with a black outline;
// the outline covers the left and top edges and stops one pixel short on the
// right and bottom (x ... x + 6, y ... y + 7), and the shadow line then closes
// the slider on its right side and along its lower (ON) or upper (OFF) edge.
void PaintSwitches(QPainter& p, uint32_t switches, uint32_t highlight) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 1));
  for (int n = 1; n <= 10; ++n) {
    const uint32_t mask = 1u << (n - 1);
    const int x = DipSwitchX(n);
    if (switches & mask) {
      p.setBrush(highlight & mask ? kYellow : QColor(Qt::white));
      p.drawRect(QRect(x, 12, 6, 7));
      p.setBrush(kGrey);
      p.drawRect(QRect(x, 20, 6, 7));
      p.drawLine(x, 20, x + 6, 20);
      p.drawLine(x + 7, 20, x + 7, 12);
    } else {
      p.setBrush(kGrey);
      p.drawRect(QRect(x, 12, 6, 7));
      p.setBrush(Qt::white);
      p.drawRect(QRect(x, 20, 6, 7));
      p.drawLine(x, 19, x + 6, 19);
      p.drawLine(x + 7, 19, x + 7, 27);
    }
  }
  p.setBrush(Qt::NoBrush);
}
}  // namespace

void PaintDipBank(QPainter& p, uint32_t switches, uint32_t highlight, const QRectF& target) {
  const QRectF t = target.isEmpty() ? QRectF(0, 0, kDipBankWidth, kDipBankHeight) : target;
  p.save();
  p.translate(t.topLeft());
  p.scale(t.width() / kDipBankWidth, t.height() / kDipBankHeight);
  PaintPicture(p, QStringLiteral("IDB_DIP10"), QRectF(0, 0, kDipBankWidth, kDipBankHeight));
  PaintSwitches(p, switches, highlight);
  p.restore();
}

QImage RenderDipBank(uint32_t switches, uint32_t highlight, qreal devicePixelRatio) {
  // The body comes from the cache; only the switches are drawn each time.
  const QSize pixels = (QSizeF(kDipBankWidth, kDipBankHeight) * devicePixelRatio).toSize();
  QImage img = PictureImage(QStringLiteral("IDB_DIP10"), pixels).convertToFormat(QImage::Format_RGB32);
  if (img.isNull()) {
    img = QImage(pixels, QImage::Format_RGB32);
    img.fill(Qt::white);
  }
  img.setDevicePixelRatio(devicePixelRatio);
  QPainter p(&img);
  PaintSwitches(p, switches, highlight);
  return img;
}
