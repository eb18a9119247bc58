#include "ComSettings.h"

#include <QSettings>

std::optional<bool> ReadSettingsBool(const QSettings& settings, const QString& key) {
  const QVariant v = settings.value(key);
  if (!v.isValid()) return std::nullopt;
  const QString text = v.toString().trimmed();
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const qlonglong n = text.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n != 0;
}

std::optional<QString> ReadSettingsString(const QSettings& settings, const QString& key) {
  const QVariant v = settings.value(key);
  if (!v.isValid()) return std::nullopt;
  return v.toString();
}

void WriteSettingsBool(QSettings& settings, const QString& key, bool value) {
  settings.setValue(key, value ? 1 : 0);
}
