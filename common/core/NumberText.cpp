/*
 * Writes and reads numbers through adjusted copies of the locale, leaving the caller's own
 * unchanged.
 */
#include "NumberText.h"

#include <cmath>

QString FormatNumber(double value, int decimals, const QLocale& locale) {
  QLocale plain = locale;
  plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
  // A value that rounds to zero shows as "0,0", not "-0,0".
  QString text = plain.toString(value, 'f', decimals);
  // With one decimal, -0.04 first becomes "-0.0"; it reads back as zero, so zero is formatted
  // instead.
  if (value < 0.0 && plain.toDouble(text) == 0.0) text = plain.toString(0.0, 'f', decimals);
  return text;
}

std::optional<double> ParseNumber(const QString& text, const QLocale& locale) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // The given locale goes first; the C locale is tried only if that fails.
  for (QLocale l : {locale, QLocale::c()}) {
    l.setNumberOptions(l.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = l.toDouble(t, &ok);
    if (ok) return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
  }
  return std::nullopt;
}
