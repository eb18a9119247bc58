#include "PicturePainter.h"

#include <QFile>
#include <QHash>
#include <QSvgRenderer>
#include <memory>

#include "Bitmaps.h"

namespace {
QString SvgPath(const QString& name) { return QStringLiteral(":/bitmaps/") + name + ".svg"; }

// Parsed drawings, kept for the run: the report and the benchmark paint the
// same few pictures many times. Only the GUI thread paints.
QSvgRenderer* Renderer(const QString& name) {
  static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    auto r = QFile::exists(SvgPath(name)) ? std::make_shared<QSvgRenderer>(SvgPath(name)) : nullptr;
    it = cache.insert(name, r && r->isValid() ? r : nullptr);
  }
  return it->get();
}
}  // namespace

void PaintPicture(QPainter& p, const QString& name, const QRectF& target) {
  if (QSvgRenderer* r = Renderer(name)) {
    r->render(&p, target);
    return;
  }
  const QImage img = LoadBitmapImage(name);  // pictures that exist only as raster
  if (!img.isNull()) p.drawImage(target, img);
}

QImage PictureImage(const QString& name, QSize size) {
  static QHash<QString, QImage> cache;
  const QString key = name + '@' + QString::number(size.width()) + 'x' + QString::number(size.height());
  auto it = cache.constFind(key);
  if (it != cache.constEnd()) return *it;
  const QImage img = LoadBitmapImage(name, size);
  cache.insert(key, img);
  return img;
}

QPixmap PicturePixmap(const QString& name, QSize size, qreal devicePixelRatio) {
  if (size.isEmpty()) size = BitmapSize(name);
  if (size.isEmpty()) return {};
  QImage img = PictureImage(name, (QSizeF(size) * devicePixelRatio).toSize());
  if (img.isNull()) return {};
  QPixmap pm = QPixmap::fromImage(img);
  pm.setDevicePixelRatio(devicePixelRatio);
  return pm;
}
