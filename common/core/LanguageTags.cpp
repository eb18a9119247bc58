#include "LanguageTags.h"

#include <QLocale>

#include "ProgramState.h"

QString SystemLanguageTag() {
  const QString name = QLocale::system().name();
  if (name == QLatin1String("C") || name == QLatin1String("POSIX")) return {};
  return name;
}

QString LanguageForMenuTag(int tag) {
  if (tag == 2) return QStringLiteral("fr_FR");
  if (tag > 0) return QStringLiteral("en_EN");
  return QStringLiteral("de_DE");
}

QString HelpFolderFor(const QString& language) { return LanguagePrefix(language) + '/'; }
