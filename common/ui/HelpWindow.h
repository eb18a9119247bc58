#pragma once
// The program's own help window: the local help pages of the user's language
// in a text browser, with back and forward, a contents list of every page
// and a full-text search. It needs neither a browser nor a network; links to
// the web still go to the system's browser.
//
// Each window that asks for help gets a help window of its own (a child
// window of it): a model window runs modally, and Qt lets the user reach only
// the modal window and the windows it owns. ShowHelp() (Help.h) opens it.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class THelpWindow : public QWidget {
  Q_OBJECT
 public:
  // The help window of `owner`'s window, made when first asked for; one
  // without owner when `owner` is null.
  static THelpWindow* For(QWidget* owner);

  explicit THelpWindow(QWidget* parent = nullptr);

  // Shows the page at `path` (a file in the help folder, optionally with a
  // #fragment), fills the contents for the page's language and brings the
  // window to the front.
  void Open(const QString& path);

  QToolButton* backButton = nullptr;
  QToolButton* forwardButton = nullptr;
  QToolButton* homeButton = nullptr;
  QTabWidget* sideTabs = nullptr;
  QTreeWidget* contentsTree = nullptr;
  QLineEdit* searchEdit = nullptr;
  QListWidget* searchResults = nullptr;
  QTextBrowser* browser = nullptr;

  // The page shown, as a local file path without fragment.
  QString CurrentPage() const;
  // The pages whose text holds every word of `query` (case-insensitive),
  // as file paths, in contents order.
  QStringList Search(const QString& query) const;

  // Event handlers.
  void goHome();
  void runSearch();
  void onContentsItem(QTreeWidgetItem* item);
  void onSourceChanged(const QUrl& url);

 private:
  struct TPage {
    QString Path;
    QString Group;  // the model, or empty for the pages every model shares
    QString Title;
    QString Text;  // the page as plain text, lower case, for the search
  };
  // Reads the pages of the language folder `folder` (a path ending in '/').
  void LoadPages(const QString& folder);
  void FillContents();
  void ApplyTexts();
  void SelectInContents(const QString& path);

  QString folder_;  // the language folder shown
  std::vector<TPage> pages_;
};
