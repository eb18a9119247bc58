/*
 * Reads and writes typed settings on top of QSettings. The readers that return an optional check
 * the variant's type before they convert, because QVariant itself would turn unusable text into 0
 * or true. The readers with a default build on them, so absent and unusable values end in the same
 * default.
 */
#include "SettingsStore.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>
#include <limits>

std::unique_ptr<QSettings> OpenSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     kSettingsOrganisation, kSettingsApplication);
}

namespace {

// Rejects instead of wrapping: 2147483648 gives nullopt, not a negative number.
std::optional<int> FromInt64(qlonglong v) {
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(v);
}

// A whole number from a variant as QSettings hands it out: text in INI files,
// native numbers from the registry.
std::optional<int> IntFromVariant(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QString: {
      bool ok = false;
      // " 12 " reads as 12, while "12.5" and empty text leave ok false and count as absent.
      const qlonglong n = v.toString().trimmed().toLongLong(&ok, 10);
      return ok ? FromInt64(n) : std::nullopt;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
      return FromInt64(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
      const qulonglong n = v.toULongLong();
      // Compared as unsigned, because the largest 64-bit value cast to qlonglong would become -1
      // and pass the range check.
      if (n > static_cast<qulonglong>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(n);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<int> ReadIntValue(const QSettings& s, const QString& key) {
  return IntFromVariant(s.value(key));
}

std::optional<bool> ReadBoolValue(const QSettings& s, const QString& key) {
  const QVariant v = s.value(key);
  // Tested first because IntFromVariant has no case for Bool. Text that is neither word falls
  // through to the number test below: "2" is true, "yes" gives nullopt.
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  if (v.typeId() == QMetaType::QString) {
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  }
  if (auto n = IntFromVariant(v)) return *n != 0;
  return std::nullopt;
}

std::optional<QString> ReadStringValue(const QSettings& s, const QString& key) {
  const QVariant v = s.value(key);
  if (v.typeId() == QMetaType::QString) return v.toString();
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1String(", "));
  return std::nullopt;
}

int ReadInt(const QSettings& s, const QString& key, int def) {
  return ReadIntValue(s, key).value_or(def);
}

bool ReadBool(const QSettings& s, const QString& key, bool def) {
  return ReadBoolValue(s, key).value_or(def);
}

QString ReadString(const QSettings& s, const QString& key, const QString& def) {
  return ReadStringValue(s, key).value_or(def);
}

void WriteInt(QSettings& s, const QString& key, int value) { s.setValue(key, value); }

// Stored as an int, which an INI file hands back as the text "1" or "0"; ReadBoolValue accepts
// both forms.
void WriteBool(QSettings& s, const QString& key, bool value) { s.setValue(key, value ? 1 : 0); }

void WriteString(QSettings& s, const QString& key, const QString& value) { s.setValue(key, value); }

QString DefaultDocumentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void KeepDamagedFile(const QSettings& s) {
  if (s.status() != QSettings::FormatError) return;
  const QString file = s.fileName();
  const QString copy = file + QStringLiteral(".damaged");
  // Checked before the removal, so that a missing settings file does not cost the copy kept
  // earlier.
  if (!QFile::exists(file)) return;
  // QFile::copy refuses to overwrite, so an older copy has to go first; only the latest damaged
  // state is kept.
  QFile::remove(copy);
  if (QFile::copy(file, copy))
    qWarning("Settings file %s is damaged; the original is kept as %s", qPrintable(file),
             qPrintable(copy));
}
