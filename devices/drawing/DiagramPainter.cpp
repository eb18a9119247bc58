#include "DiagramPainter.h"

#include <QFont>
#include <QPen>
#include <QPolygon>
#include <cmath>

namespace {
using namespace diagram;

const QColor kGrey(0x80, 0x80, 0x80);
const QColor kCurve(232, 140, 41);
constexpr int kLabelRight = 42;   // labels end here
constexpr int kAxisTextTop = 131; // range texts under the range lines
constexpr int kLineBottom = 130;  // vertical lines run from y = 0 up to here

int Y(double percent) { return kZero - int(std::nearbyint(120.0 * percent / 100.0)); }
int X(double column) { return int(std::nearbyint(column)); }

// Lines end one pixel short of their end point, like the classic pen
// (MoveTo/LineTo); the grid therefore stops at x = 290 and y = 129.
void HLine(QPainter& p, int x1, int x2, int y) { p.drawLine(x1, y, x2 - 1, y); }
void VLine(QPainter& p, int x, int y1, int y2) { p.drawLine(x, y1, x, y2 - 1); }

void RightText(QPainter& p, int y, const QString& text) {
  p.drawText(QRectF(0, y, kLabelRight, 20), Qt::AlignRight | Qt::AlignTop, text);
}
void CentredText(QPainter& p, int x, int y, const QString& text) {
  p.drawText(QRectF(x - 60, y, 120, 20), Qt::AlignHCenter | Qt::AlignTop, text);
}
}  // namespace

void PaintDiagram(QPainter& p, const TDiagramInput& in, const QRectF& target) {
  const QRectF t = target.isEmpty() ? QRectF(0, 0, kWidth, kHeight) : target;
  p.save();
  p.translate(t.topLeft());
  p.scale(t.width() / kWidth, t.height() / kHeight);
  p.setRenderHint(QPainter::Antialiasing, false);

  // Background and frame.
  p.setPen(QPen(kGrey, 1));
  p.setBrush(in.Background.isValid() ? in.Background : QColor(Qt::white));
  p.drawRect(QRect(0, 0, kWidth - 1, kHeight - 1));
  p.setBrush(Qt::NoBrush);

  // Arial 8 pt on a 96 dpi screen is 11 pixels; given in pixels so the size
  // follows the picture, not the resolution of a printer.
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  p.setFont(font);

  const TOutputScale& out = OutputScaleOf(in.Output);
  const bool live = out.LiveZero();
  p.setPen(Qt::black);
  RightText(p, 0, QString::fromLatin1(out.Top));
  if (live) {
    RightText(p, 48, QString::fromLatin1(out.Middle));
    RightText(p, 96, QString::fromLatin1(out.Bottom));
    RightText(p, 120, QString::fromLatin1(out.Extra));
  } else {
    RightText(p, 60, QString::fromLatin1(out.Middle));
    RightText(p, 120, QString::fromLatin1(out.Bottom));
  }

  p.setPen(QPen(kGrey, 1));
  HLine(p, kLeft, kRight, kTop);
  HLine(p, kLeft, kRight, live ? 54 : 66);
  if (live) HLine(p, kLeft, kRight, 102);
  HLine(p, kLeft, kRight, kZero);
  HLine(p, kLeft, kRight, kZero + 1);
  VLine(p, kRangeStart, 0, kLineBottom);
  VLine(p, kRangeEnd, 0, kLineBottom);

  p.setPen(Qt::black);
  CentredText(p, kRangeStart, kAxisTextTop, in.StartText);
  CentredText(p, kRangeEnd, kAxisTextTop, in.EndText);

  if (const auto x0 = ZeroColumn(in.Start, in.End)) {
    if (*x0 > 69 && *x0 < 265) {
      p.setPen(QPen(kGrey, 1));
      VLine(p, *x0, 0, kLineBottom);
      VLine(p, *x0 - 1, 0, kLineBottom);
      // Near the range lines the "0" would run into their texts.
      if (*x0 > 99 && *x0 < 235) {
        p.setPen(Qt::black);
        p.drawText(QRectF(*x0 - 3, kAxisTextTop, 20, 20), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("0"));
      }
    }
    const TCharacteristic& c = in.Curve;
    const QPolygon line{QPoint(kLeft, Y(c.LowOut)), QPoint(X(c.XA), Y(c.LowOut)),
                        QPoint(X(c.XB), Y(c.HighOut)), QPoint(kRight, Y(c.HighOut))};
    p.setPen(QPen(kCurve, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(line);
  }
  p.restore();
}

QImage RenderDiagram(const TDiagramInput& in, qreal devicePixelRatio) {
  QImage img((QSizeF(kWidth, kHeight) * devicePixelRatio).toSize(), QImage::Format_RGB32);
  img.setDevicePixelRatio(devicePixelRatio);
  img.fill(in.Background.isValid() ? in.Background : QColor(Qt::white));
  QPainter p(&img);
  PaintDiagram(p, in);
  return img;
}
