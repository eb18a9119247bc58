#include "QtTranslations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

#include "ProgramState.h"

namespace {

void Install(const QString& code) {
  static QTranslator* translator = nullptr;
  static QString installed;
  if (translator && installed == code) return;
  if (translator) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
    installed.clear();
  }
  if (code.isEmpty() || code == QLatin1String("en")) return;
  auto* next = new QTranslator;
  if (next->load(QStringLiteral("qtbase_") + code,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(next);
    translator = next;
    installed = code;
  } else {
    delete next;
  }
}

}  // namespace

void UseQtTranslations(const QString& language) {
  Install(LanguagePrefix(language));
  // Qt announces the change with a posted event; delivering it now lets the
  // windows that are open show the new texts together with the program's own.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}
