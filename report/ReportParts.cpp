#include "ReportParts.h"

#include <QPainter>

#include "DiagramPainter.h"
#include "DipBankPainter.h"

TReportPicture DipBankPicture(uint32_t switches, uint32_t highlight) {
  TReportPicture picture;
  picture.Size = QSizeF(kDipBankWidth, kDipBankHeight);
  picture.Paint = [switches, highlight](QPainter& p, const QRectF& target) {
    PaintDipBank(p, switches, highlight, target);
  };
  return picture;
}

TReportPicture DiagramPicture(const TDiagramInput& diagram) {
  TReportPicture picture;
  picture.Size = QSizeF(301, 173);
  picture.Paint = [diagram](QPainter& p, const QRectF& target) {
    PaintDiagram(p, diagram, target);
  };
  return picture;
}
