#include "DeviceStamp.h"

uint32_t ProgTimeStamp(const QDateTime& localNow) {
  static const QDate kEpoch(1970, 1, 2);
  const qint64 days = kEpoch.daysTo(localNow.date());
  const qint64 ms = days * 86400000LL + localNow.time().msecsSinceStartOfDay();
  return static_cast<uint32_t>(ms / 1000);  // division truncates toward zero
}

QString DefaultDatasetFileName(const QString& tag, const QString& model, const QDate& date) {
  const QString t = tag.trimmed();
  QString base = t.isEmpty() ? model : t + '_' + model;
  QString clean;
  for (QChar c : base) {
    switch (c.unicode()) {
      case ' ':
        clean += '_';
        break;
      case '"':
      case '*':
      case '/':
      case ':':
      case '?':
      case '\\':
      case '|':
        break;
      case '<':
        clean += '(';
        break;
      case '>':
        clean += ')';
        break;
      default:
        clean += c;
    }
  }
  return clean + QString::asprintf("_%04d-%02d-%02d.dat", date.year(), date.month(), date.day());
}
