#pragma once
// Pictures of the report: embedded bitmaps drawn as vectors, window images as
// the raster fallback, and the one routine that puts either into a slot.

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "ReportPage.h"

// An embedded picture ("IDB_OTHER", "IDB_4POL", ...), drawn from its vector
// original at the output's resolution. A missing name gives an empty picture.
TReportPicture BitmapPicture(const QString& name);

// A ready raster image, drawn as it is (the fallback for window pictures).
TReportPicture ImagePicture(const QImage& image);

// Draws `picture` into `target` (painter coordinates), clipped to it.
// Proportional slots keep the aspect ratio and sit at the top left, like the
// window's images; the others are stretched. Empty pictures draw nothing.
void DrawReportPicture(QPainter& painter, const TReportPicture& picture, const QRectF& target,
                       bool proportional);
