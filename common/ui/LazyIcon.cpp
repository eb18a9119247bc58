/*
 * Wraps a named drawing in a QIcon that renders on demand. Both pixmap() and paint() go through
 * scaledPixmap(), which calls LoadBitmap() for a new combination of size, scaling and mode and
 * answers later requests from the engine's cache.
 */
#include "LazyIcon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "Bitmaps.h"

namespace {

class BitmapIconEngine : public QIconEngine {
 public:
  explicit BitmapIconEngine(QString name) : name_(std::move(name)) {}

  // The copy takes the name only and starts with an empty cache.
  QIconEngine* clone() const override { return new BitmapIconEngine(name_); }
  QString key() const override { return QStringLiteral("VestrinBitmapIcon"); }
  QString iconName() override { return name_; }
  bool isNull() override { return !HasBitmap(name_); }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
    const QString key = QStringLiteral("%1x%2@%3/%4")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(scale)
                            .arg(int(mode));
    auto it = cache_.constFind(key);
    if (it != cache_.constEnd()) return *it;
    QPixmap pm = LoadBitmap(name_, size, scale);
    // The greyed picture is derived from the normal one by the application's style, so it needs a
    // running application.
    if (mode == QIcon::Disabled && !pm.isNull() && qApp) {
      QStyleOption opt;
      opt.palette = QApplication::palette();
      pm = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pm, &opt);
    }
    cache_.insert(key, pm);
    return pm;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, dpr));
  }

 private:
  QString name_;
  QHash<QString, QPixmap> cache_;
};

}  // namespace

// The QIcon takes ownership of the engine.
QIcon LazyBitmapIcon(const QString& name) { return QIcon(new BitmapIconEngine(name)); }
