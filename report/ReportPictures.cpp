#include "ReportPictures.h"

#include "Bitmaps.h"
#include "PicturePainter.h"

TReportPicture BitmapPicture(const QString& name) {
  TReportPicture picture;
  if (!HasBitmap(name)) return picture;
  picture.Size = BitmapSize(name);
  picture.Paint = [name](QPainter& painter, const QRectF& target) {
    PaintPicture(painter, name, target);
  };
  return picture;
}

TReportPicture ImagePicture(const QImage& image) {
  TReportPicture picture;
  picture.Image = image;
  picture.Size = image.size();
  return picture;
}

void DrawReportPicture(QPainter& painter, const TReportPicture& picture, const QRectF& target,
                       bool proportional) {
  if (picture.IsEmpty() || target.isEmpty()) return;
  QRectF box = target;
  const QSizeF natural = picture.NaturalSize();
  if (proportional && !natural.isEmpty()) {
    const QSizeF fitted = natural.scaled(target.size(), Qt::KeepAspectRatio);
    box = QRectF(target.topLeft(), fitted);
  }
  painter.save();
  painter.setClipRect(target, Qt::IntersectClip);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (picture.Paint) {
    picture.Paint(painter, box);
  } else {
    painter.drawImage(box, picture.Image);
  }
  painter.restore();
}
