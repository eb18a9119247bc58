#pragma once
// Painting of the transfer-function diagram. PaintDiagram works on any
// QPainter (screen image, PDF, printer): it draws the 301 x 173 picture into
// `target`, scaling as needed, so the report gets vectors rather than pixels.

#include <QImage>
#include <QPainter>
#include <QRectF>

#include "DiagramGeometry.h"

// Draws the diagram of `in` into target (default: 0, 0, 301, 173).
void PaintDiagram(QPainter& p, const TDiagramInput& in, const QRectF& target = {});
// The diagram as a 301 x 173 image, exactly as the window shows it; on a
// screen with `devicePixelRatio` > 1 with that many pixels per point, so
// lines and digits are drawn sharp rather than scaled up.
QImage RenderDiagram(const TDiagramInput& in, qreal devicePixelRatio = 1.0);
