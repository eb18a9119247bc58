#include "SimButtonIcons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kSize = 48;
const QColor kInk(0x2f, 0x3a, 0x46);
const QColor kIn(0x1f, 0x77, 0xb4);
const QColor kOut(0xd9, 0x6c, 0x1a);

QString UnitText(TSimButton b) {
  switch (b) {
    case TSimButton::INPz:
      return QStringLiteral("%");
    case TSimButton::INoC:
      return QStringLiteral("\u00B0C");
    case TSimButton::INoF:
      return QStringLiteral("\u00B0F");
    case TSimButton::INmV:
      return QStringLiteral("mV");
    case TSimButton::INOhm:
      return QStringLiteral("\u03A9");
    case TSimButton::OUTmA:
      return QStringLiteral("mA");
    case TSimButton::OUTV:
      return QStringLiteral("V");
    default:
      return {};
  }
}

void DrawArrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
  p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(from, to);
  const QPointF d = (to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
  const QPointF n(-d.y(), d.x());
  QPainterPath head;
  head.moveTo(to + d * 2);
  head.lineTo(to - d * 6 + n * 5);
  head.lineTo(to - d * 6 - n * 5);
  head.closeSubpath();
  p.fillPath(head, c);
}

}  // namespace

QIcon SimButtonIcon(TSimButton button) {
  QPixmap pm(kSize * 2, kSize * 2);
  pm.setDevicePixelRatio(2.0);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);

  if (button == TSimButton::OFF) {
    p.setPen(QPen(kInk, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(10, 11, 28, 28), 120 * 16, 300 * 16);
    p.drawLine(QPointF(24, 7), QPointF(24, 24));
  } else if (button == TSimButton::TRAPEZ) {
    p.setPen(QPen(kOut, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF pts[] = {{4, 38}, {14, 38}, {22, 12}, {30, 12}, {38, 38}, {44, 38}};
    p.drawPolyline(pts, 6);
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(3, 42), QPointF(45, 42));
  } else {
    const bool input = IsInputButton(button);
    QFont f = p.font();
    f.setBold(true);
    const QString unit = UnitText(button).left(2);
    const QRectF box(input ? 22 : 4, 8, 22, 32);
    // Two letters ("mA", "mV") must stay inside the box whatever the font.
    int px = unit.size() > 1 ? 15 : 18;
    f.setPixelSize(px);
    while (px > 8 && QFontMetricsF(f).horizontalAdvance(unit) > box.width() - 3) f.setPixelSize(--px);
    p.setFont(f);
    p.setPen(kInk);
    // The device: a box; the arrow shows the direction of the simulated signal.
    p.drawRoundedRect(box, 3, 3);
    p.drawText(box, Qt::AlignCenter, unit);
    if (input)
      DrawArrow(p, {3, 24}, {17, 24}, kIn);
    else
      DrawArrow(p, {30, 24}, {44, 24}, kOut);
  }
  p.end();
  return QIcon(pm);
}
