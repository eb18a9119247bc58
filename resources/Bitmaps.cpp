#include "Bitmaps.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {
QString PathOf(const QString& name) {
  const QString svg = ":/bitmaps/" + name + ".svg";
  if (QFile::exists(svg)) return svg;
  const QString png = ":/bitmaps/" + name + ".png";
  if (QFile::exists(png)) return png;
  return {};
}
}  // namespace

bool HasBitmap(const QString& name) { return !PathOf(name).isEmpty(); }

QSize BitmapSize(const QString& name) {
  const QString path = PathOf(name);
  if (path.isEmpty()) return {};
  if (path.endsWith(".svg")) return QSvgRenderer(path).defaultSize();
  return QImage(path).size();
}

QImage LoadBitmapImage(const QString& name, QSize size) {
  const QString path = PathOf(name);
  if (path.isEmpty()) return {};
  if (!path.endsWith(".svg")) {
    QImage img(path);
    return size.isEmpty() ? img : img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  QSvgRenderer renderer(path);
  if (size.isEmpty()) size = renderer.defaultSize();
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  renderer.render(&p);
  return img;
}

QPixmap LoadBitmap(const QString& name, QSize size, qreal dpr) {
  if (size.isEmpty()) size = BitmapSize(name);
  if (size.isEmpty()) return {};
  QImage img = LoadBitmapImage(name, (QSizeF(size) * dpr).toSize());
  if (img.isNull()) return {};
  QPixmap pm = QPixmap::fromImage(img);
  pm.setDevicePixelRatio(dpr);
  return pm;
}

QIcon LoadIcon(const QString& name, QSize size) {
  QIcon icon;
  icon.addPixmap(LoadBitmap(name, size, 1.0));
  icon.addPixmap(LoadBitmap(name, size, 2.0));
  return icon;
}
