#include "TextFit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>

namespace {

// Below this a caption gets hard to read; a text that still does not fit is
// then left to clip rather than become illegible.
constexpr double kMinPointSize = 6.5;
// A caption may lose this much before it is rather set on two lines.
constexpr double kMildShrink = 1.0;

// The normal font is remembered on first use, because a shrunken font must
// not be the start of the next fit (a shorter text in another language
// returns to full size).
QFont NormalFont(QWidget* w) {
  const QVariant stored = w->property("vestrinNormalFont");
  if (stored.isValid()) return stored.value<QFont>();
  w->setProperty("vestrinNormalFont", w->font());
  return w->font();
}

// Measured with the font about to be set, not with sizeHint(): a widget
// that is not shown yet may answer with its cached hint of the old font.
// At most `maxShrink` points smaller than the normal font, and never below
// the readable minimum.
template <typename Fits>
void Shrink(QWidget* w, Fits fits, double maxShrink = 100) {
  QFont font = NormalFont(w);
  w->setFont(font);
  // Fonts given in pixels are scaled in pixels; the others in points.
  const bool pixels = font.pixelSize() > 0;
  double size = pixels ? font.pixelSize() : font.pointSizeF();
  const double min = pixels ? qMax(kMinPointSize * 4 / 3, size - maxShrink * 4 / 3)
                            : qMax(kMinPointSize, size - maxShrink);
  const double step = pixels ? 1.0 : 0.5;
  while (!fits(font) && size - step >= min) {
    size -= step;
    if (pixels)
      font.setPixelSize(static_cast<int>(size));
    else
      font.setPointSizeF(size);
  }
  w->setFont(font);
}

int TextWidth(const QFont& font, const QString& text) {
  return QFontMetrics(font).horizontalAdvance(text);
}

}  // namespace

void FitLabel(QLabel* label, int room) {
  // The row a caption belongs to is where the window first put it; a caption
  // set on two lines stays centred on that row.
  if (!label->property("vestrinRowCentre").isValid()) {
    label->adjustSize();
    label->setProperty("vestrinRowCentre", label->y() + label->height() / 2);
  }
  const int centre = label->property("vestrinRowCentre").toInt();
  const int frame = 2 * (label->margin() + label->frameWidth()) + qMax(label->indent(), 0);
  const QFont normal = NormalFont(label);
  label->setWordWrap(false);
  Shrink(label, [&](const QFont& f) {
    return TextWidth(f, label->text()) + frame <= room;
  }, kMildShrink);
  const bool fits = TextWidth(label->font(), label->text()) + frame <= room;
  if (!fits && label->text().contains(QLatin1Char(' '))) {
    // Rather two lines in the window's font than one in a tiny one.
    label->setFont(normal);
    label->setWordWrap(true);
    label->resize(room, label->heightForWidth(room));
  } else {
    if (!fits) Shrink(label, [&](const QFont& f) {
      return TextWidth(f, label->text()) + frame <= room;
    });
    label->adjustSize();
    if (label->width() > room) label->resize(room, label->height());
  }
  label->move(label->x(), centre - label->height() / 2);
}

void FitButtonText(QAbstractButton* button) {
  // What the button needs besides its text (icon, padding, frame), from its
  // own size hint with the normal font.
  const QFont normal = NormalFont(button);
  button->setFont(normal);
  const int extra = button->sizeHint().width() - TextWidth(normal, button->text());
  Shrink(button, [&](const QFont& f) {
    return extra + TextWidth(f, button->text()) <= button->width();
  });
}
