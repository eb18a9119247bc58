/*
 * Turns help keywords into HTML pages on disk and shows them in the help window, in the browser or
 * through a hook. F1 searches upwards from the focused widget for a keyword, which becomes a path
 * below the help root, tried in the chosen language's folder and then in the German one. Language,
 * folder and hook are static state shared by these functions, so SetHelpLanguage has to run before
 * a lookup that should not use the German default.
 */
#include "Help.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

#include "HelpWindow.h"
#include "LanguageTags.h"
#include "Messages.h"
#include "ResourceUnit.h"

namespace {

const char kKeywordProperty[] = "helpKeyword";

QString& BaseFolder() {
  static QString folder = QStringLiteral("de/");
  return folder;
}

// The tag is kept beside the folder so the texts can be translated again right before use,
// whatever language the unit was last set to.
QString& Language() {
  static QString language;
  return language;
}

HelpHook& Hook() {
  static HelpHook hook;
  return hook;
}

QString HelpRoot() { return HelpRootFor(QCoreApplication::applicationDirPath()); }

// Page path inside a language folder: the keyword without "HTML/"; the start
// page for an empty rest. Anything that could leave the help folder is refused.
QString PageOf(const QString& keyword) {
  QString page = keyword;
  if (page.startsWith(QLatin1String("HTML/"), Qt::CaseInsensitive)) page = page.mid(5);
  if (page.isEmpty()) page = QStringLiteral("index.html");
  // The empty result means "refused"; an empty keyword cannot be confused with it, since it has
  // already become index.html.
  if (page.contains(QLatin1String("..")) || page.startsWith('/') || page.contains('\\')) return {};
  return page;
}

class HelpKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    // Key events pass through the filter once per widget on their way up;
    // only the first one (the receiver) counts.
    if (!watched->isWidgetType()) return false;
    QWidget* start = QApplication::focusWidget();
    if (!start) start = static_cast<QWidget*>(watched);
    const QString keyword = EffectiveHelpKeyword(start);
    // With no keyword up the whole parent chain, F1 stays unhandled and goes on to the widget
    // itself.
    if (keyword.isEmpty()) return false;
    ShowHelp(keyword, start->window());
    // Handled even when ShowHelp found no page; otherwise the key would travel on to the parents
    // and could bring up the message again.
    return true;
  }
};

}  // namespace

QString HelpRootFor(const QString& programFolder) {
  // The build tree keeps the pages next to the program; an installed program
  // (<prefix>/bin) finds them in its data folder, <prefix>/share/vestrin.
  const QString besideProgram = programFolder + QStringLiteral("/help/");
  const QString installed = programFolder + QStringLiteral("/../share/vestrin/help/");
  for (const QString& root : {besideProgram, installed})
    if (QFileInfo(root).isDir()) return QDir::cleanPath(root) + '/';
  return besideProgram;  // named in the message about a missing page
}

void SetHelpLanguage(const QString& language) {
  Language() = language;
  BaseFolder() = HelpFolderFor(language);
  HelpStrings().Translate(language);
}
QString HelpBaseFolder() { return BaseFolder(); }

QString HelpPagePath(const QString& keyword) {
  const QString page = PageOf(keyword);
  if (page.isEmpty()) return {};
  static const QRegularExpression language(QStringLiteral("^[a-z]{2}/$"));
  QStringList folders;
  // Only two lower-case letters and a slash are accepted as a folder. With "fr/" the order is
  // "fr/", "de/", so a page missing in French still opens in German; any other form leaves "de/"
  // alone.
  if (language.match(BaseFolder()).hasMatch()) folders << BaseFolder();
  folders << QStringLiteral("de/");
  for (const QString& folder : folders) {
    const QString path = HelpRoot() + folder + page;
    if (QFileInfo(path).isFile()) return QDir::cleanPath(path);
  }
  return {};
}

namespace {

// The page's path for `keyword`, or empty after telling the user which page
// is missing.
QString PageOrComplain(const QString& keyword, QWidget* parent) {
  const QString path = HelpPagePath(keyword);
  if (path.isEmpty()) {
    HelpStrings().Translate(Language());
    // The message names the path in the chosen language's folder, although the German one was
    // tried too. For a refused keyword PageOf is empty and the path ends at the folder.
    ShowMessage(parent,
                HelpStrings()["rshilfefehlt"] + '\n' + HelpRoot() + BaseFolder() + PageOf(keyword),
                QMessageBox::Warning);
  }
  return path;
}

}  // namespace

bool ShowHelp(const QString& keyword, QWidget* parent) {
  const QString path = PageOrComplain(keyword, parent);
  if (path.isEmpty()) return false;
  // Asked only after the page was found, so a missing page still brings the message and false
  // while a hook is set.
  if (Hook()) {
    Hook()(QUrl::fromLocalFile(path));
    return true;
  }
  HelpStrings().Translate(Language());
  THelpWindow::For(parent)->Open(path);
  return true;
}

bool ShowHelpInBrowser(const QString& keyword, QWidget* parent) {
  const QString path = PageOrComplain(keyword, parent);
  if (path.isEmpty()) return false;
  const QUrl url = QUrl::fromLocalFile(path);
  if (Hook()) {
    Hook()(url);
    return true;
  }
  if (!QDesktopServices::openUrl(url)) {
    ShowMessage(parent, HelpBrowserFailure(path), QMessageBox::Warning);
    return false;
  }
  return true;
}

QString HelpBrowserFailure(const QString& path) {
  HelpStrings().Translate(Language());
  QString text = HelpStrings()["rshilfefehlt"] + '\n' + path;
  // Say why: on Linux the usual cause is a missing xdg-open.
  if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
    text += '\n' + HelpStrings()["rskeinbrowser"];
  return text;
}

void SetHelpKeyword(QWidget* widget, const QString& keyword) {
  // A dynamic property lets any widget carry a keyword without a class of its own. Setting an
  // empty keyword makes the search pass on to the parent.
  if (widget) widget->setProperty(kKeywordProperty, keyword);
}

QString HelpKeyword(const QWidget* widget) {
  return widget ? widget->property(kKeywordProperty).toString() : QString();
}

QString EffectiveHelpKeyword(const QWidget* widget) {
  // parentWidget also leads from a dialog to the window that owns it, so a dialog without a
  // keyword uses its owner's.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QString k = HelpKeyword(w);
    if (!k.isEmpty()) return k;
  }
  return {};
}

void InstallHelpKeyHandler() {
  static HelpKeyFilter* filter = nullptr;
  // Repeated calls do nothing, since a second filter would be redundant. Before the application
  // object exists nothing is installed, and a later call can still do it.
  if (filter || !qApp) return;
  filter = new HelpKeyFilter(qApp);
  qApp->installEventFilter(filter);
}

void SetHelpHook(HelpHook hook) { Hook() = std::move(hook); }

// The names are part of the catalog key: "rsvor" is looked up as "help.rsvor". Renaming one
// changes that key, and a caller still using the old name gets "?rsvor?".
ResourceUnit& HelpStrings() {
  static ResourceUnit unit("help",
                           {
                               {"rshilfefehlt", "Die Hilfeseite kann nicht angezeigt werden:"},
                               {"rskeinbrowser",
                                "Es ist kein Programm zum Oeffnen von Webseiten installiert "
                                "(xdg-open aus dem Paket xdg-utils). Die eingebaute Hilfe "
                                "(Hilfe > Hilfethemen, F1) zeigt dieselben Seiten."},
                               {"rshilfethemen", "Hilfethemen"},
                               {"rshilfe", "Hilfe"},
                               {"rszurueck", "Zurueck"},
                               {"rsvor", "Vor"},
                               {"rsstartseite", "Startseite"},
                               {"rsinhalt", "Inhalt"},
                               {"rssuche", "Suche"},
                               {"rssuchbegriff", "Suchbegriff, dann Eingabetaste"},
                               {"rsallgemein", "Allgemein"},
                               {"rskeineseite", "Keine Seite enthaelt alle Suchbegriffe."},
                           });
  return unit;
}
