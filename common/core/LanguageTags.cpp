/*
 * Translates between language tags, menu tags and help folders, with LanguagePrefix doing the
 * reduction to a prefix.
 */
#include "LanguageTags.h"

#include <QLocale>

#include "ProgramState.h"

QString SystemLanguageTag() {
  const QString name = QLocale::system().name();
  if (name == QLatin1String("C") || name == QLatin1String("POSIX")) return {};
  return name;
}

QString LanguageForMenuTag(int tag) {
  // Has to come before the test for positive tags, which would turn 2 into English.
  if (tag == 2) return QStringLiteral("fr_FR");
  if (tag > 0) return QStringLiteral("en_EN");
  return QStringLiteral("de_DE");
}

int LanguageMenuTag(const QString& language) {
  const QString prefix = LanguagePrefix(language);
  if (prefix == QLatin1String("de")) return 0;
  return prefix == QLatin1String("fr") ? 2 : 1;
}

QString HelpFolderFor(const QString& language) { return LanguagePrefix(language) + '/'; }
