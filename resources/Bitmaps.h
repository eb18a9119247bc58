#pragma once
// Named pictures ("IDB_USB", "IDB_DIP10", ...) drawn as SVG and embedded.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// True when a picture of that name is embedded.
bool HasBitmap(const QString& name);
// Natural size of the drawing in logical pixels (its SVG width/height).
QSize BitmapSize(const QString& name);
// Renders the picture at `size` logical pixels (natural size when empty) for a
// screen of the given device-pixel ratio. A missing name gives a null pixmap.
QPixmap LoadBitmap(const QString& name, QSize size = {}, qreal devicePixelRatio = 1.0);
// Renders into a plain image at exactly `size` device pixels (natural size when
// empty); used where code draws on top of a picture pixel by pixel.
QImage LoadBitmapImage(const QString& name, QSize size = {});
// An icon carrying 1x and 2x renderings.
QIcon LoadIcon(const QString& name, QSize size = {});
