#include "AboutText.h"

QStringList AboutNoticeLines(const QString& rightsLine, const QString& company,
                             const QString& address) {
  QStringList lines{rightsLine, company};
  const QStringList fields = address.split(QLatin1Char('|'));
  for (int i = 0; i < fields.size() && i < 10; ++i)
    if (!fields[i].isEmpty()) lines << fields[i];
  return lines;
}

QString FormatText(const QString& text, const QString& arg) {
  const int at = text.indexOf(QLatin1String("%s"));
  if (at < 0) return text;
  QString out = text;
  out.replace(at, 2, arg);
  return out;
}
