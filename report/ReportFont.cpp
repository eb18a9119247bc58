#include "ReportFont.h"

#include <QFontDatabase>

namespace {
void SubstituteArialOnce() {
  static const bool done = [] {
    if (!QFontDatabase::hasFamily("Arial") && QFontDatabase::hasFamily("Liberation Sans"))
      QFont::insertSubstitution("Arial", "Liberation Sans");
    return true;
  }();
  (void)done;
}
}  // namespace

QFont ReportFont(double pointSize, bool bold) {
  SubstituteArialOnce();
  QFont font("Arial");
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  font.setStyleHint(QFont::SansSerif);
  // Positions on paper and in the PDF follow the font's design, not the
  // screen's pixel grid.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  return font;
}
