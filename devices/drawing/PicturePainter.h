#pragma once
// Named pictures ("IDB_4POL", ...) for the model windows and the report.
// PaintPicture draws the vector original, so a PDF stays sharp; PictureImage
// keeps rendered copies, because the windows redraw on every change.

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QString>

// Draws the named picture scaled into target; nothing for an unknown name.
void PaintPicture(QPainter& p, const QString& name, const QRectF& target);
// The picture rendered at `size` pixels (natural size when empty); cached.
// A null image for an unknown name.
QImage PictureImage(const QString& name, QSize size = {});
// Same as a pixmap for a label, sharp on screens with the given pixel ratio.
QPixmap PicturePixmap(const QString& name, QSize size = {}, qreal devicePixelRatio = 1.0);
