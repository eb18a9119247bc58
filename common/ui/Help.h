#pragma once
// Help pages: HTML files in a folder per language (help/de/, en/, fr/), next
// to the program in the build tree or in <prefix>/share/vestrin once
// installed, shown in the program's own help window (HelpWindow.h).
// A keyword names a page as "HTML/" + folder + "/" + page, for example
// "HTML/kr71300/output.html"; "HTML/" alone is the language's start page.
//
// F1 support: every window or control may carry a keyword
// (SetHelpKeyword). InstallHelpKeyHandler() makes F1 anywhere in the
// application open the page of the focused control, or of the nearest
// parent that has a keyword.
#include <QString>
#include <QUrl>
#include <functional>

#include "ResourceUnit.h"

class QWidget;

// The user's language ("de_DE", "en_EN", "fr_FR" or the system's tag), handed
// in whenever the selection window translates its texts: it picks the
// language folder of the pages and the language of the help's messages.
void SetHelpLanguage(const QString& language);
// Language folder used for help pages ("de/", "en/", "fr/"); "de/" until a
// language is handed in.
QString HelpBaseFolder();

// Folder holding the language folders for a program in `programFolder`:
// <programFolder>/help/ when present (build tree), otherwise
// <programFolder>/../share/vestrin/help/ when present (installed); ends in '/'.
QString HelpRootFor(const QString& programFolder);

// Full path of the page for a keyword in the current language folder. When
// that language has no such page (a language without help pages), the German
// page is used; empty when neither exists.
QString HelpPagePath(const QString& keyword);

// Opens the page for `keyword` in the help window of `parent`'s window. A
// missing page gets a message in the user's language; returns whether the
// page is shown.
bool ShowHelp(const QString& keyword, QWidget* parent = nullptr);
// The same page in the system's browser ("Hilfethemen Online"). When no
// browser can be started, the message says so, and names xdg-open when it is
// missing.
bool ShowHelpInBrowser(const QString& keyword, QWidget* parent = nullptr);
// The message when the browser could not show the page at `path`.
QString HelpBrowserFailure(const QString& path);

void SetHelpKeyword(QWidget* widget, const QString& keyword);
QString HelpKeyword(const QWidget* widget);  // own keyword only

// Keyword for `widget`: its own or that of the nearest parent with one.
QString EffectiveHelpKeyword(const QWidget* widget);

// Installs the application-wide F1 handler (once; later calls do nothing).
void InstallHelpKeyHandler();

// While set, the hook receives the page address instead of the help window
// or the browser.
using HelpHook = std::function<void(const QUrl& page)>;
void SetHelpHook(HelpHook hook);

// The help pages' own texts (catalog unit `help`).
ResourceUnit& HelpStrings();
