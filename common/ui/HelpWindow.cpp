/*
 * Shows local HTML pages in a text browser beside a contents tree and a search list. Open() works
 * out the language folder of a page, has LoadPages() read that folder into pages_ when it differs
 * from the last one, and only then sets the browser's source. Tree, search results and home button
 * also navigate by setting that source. The browser's sourceChanged signal comes back to
 * onSourceChanged(), which selects the page in the tree, so links, back and forward keep the tree
 * in step too. Pages are matched by comparing path strings, so stored paths must be in cleaned
 * form.
 */
#include "HelpWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "Help.h"
#include "ProgramState.h"  // kProgramTitle

namespace {

// Tree items and search results carry their page's path under this role. Group headings and the
// "nothing found" entry have none, which is how the click handlers tell them from pages.
constexpr int kPathRole = Qt::UserRole;

// "VESTRIN – KR 71300 – Output" -> group "KR 71300", title "Output";
// "VESTRIN – Selecting a device" -> no group.
void SplitTitle(const QString& full, QString* group, QString* title) {
  QStringList parts = full.split(QStringLiteral(" – "));
  // The size check keeps a title that is nothing but the program name. Only the last part becomes
  // the title, so "VESTRIN – KR 71300 – Output – Limits" gives group "KR 71300 – Output" and title
  // "Limits".
  if (parts.size() > 1 && parts.first().trimmed() == QLatin1String(kProgramTitle))
    parts.removeFirst();
  *title = parts.takeLast().trimmed();
  *group = parts.join(QStringLiteral(" – ")).trimmed();
}

}  // namespace

// Any widget will do as owner, since it is first mapped to its top-level window. A request from
// inside a help window gets that same window back instead of opening a second one below it.
THelpWindow* THelpWindow::For(QWidget* owner) {
  QWidget* window = owner ? owner->window() : nullptr;
  if (auto* help = qobject_cast<THelpWindow*>(window)) return help;
  // The QPointer turns null when the window is destroyed, so the next request makes a new one
  // instead of using a dangling pointer.
  static QPointer<THelpWindow> ownerless;
  if (!window) {
    if (!ownerless) ownerless = new THelpWindow;
    return ownerless;
  }
  // Direct children only: a deeper search could return the help window of a dialog owned by this
  // window, which belongs to that dialog.
  if (auto* help = window->findChild<THelpWindow*>(QString(), Qt::FindDirectChildrenOnly))
    return help;
  return new THelpWindow(window);
}

// Qt::Window makes this a separate window although it has a parent; the parent still deletes it.
// No page is read here, so tree and browser stay empty until Open().
THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("HelpWindow");
  resize(820, 560);

  auto tool = [this](const char* name, QStyle::StandardPixmap icon, const QKeySequence& key) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setShortcut(key);
    return button;
  };
  backButton = tool("backButton", QStyle::SP_ArrowBack, QKeySequence::Back);
  forwardButton = tool("forwardButton", QStyle::SP_ArrowForward, QKeySequence::Forward);
  homeButton = tool("homeButton", QStyle::SP_DirHomeIcon, QKeySequence(Qt::ALT | Qt::Key_Home));

  contentsTree = new QTreeWidget(this);
  contentsTree->setObjectName("contentsTree");
  contentsTree->setHeaderHidden(true);
  contentsTree->setColumnCount(1);

  auto* searchPage = new QWidget(this);
  searchEdit = new QLineEdit(searchPage);
  searchEdit->setObjectName("searchEdit");
  searchEdit->setClearButtonEnabled(true);
  searchResults = new QListWidget(searchPage);
  searchResults->setObjectName("searchResults");
  auto* searchLayout = new QVBoxLayout(searchPage);
  searchLayout->setContentsMargins(0, 0, 0, 0);
  searchLayout->addWidget(searchEdit);
  searchLayout->addWidget(searchResults, 1);

  sideTabs = new QTabWidget(this);
  sideTabs->setObjectName("sideTabs");
  // The tabs get their texts in ApplyTexts(). Their order matters: contents is tab 0 and search
  // tab 1 in ApplyTexts(), goHome() and runSearch().
  sideTabs->addTab(contentsTree, QString());
  sideTabs->addTab(searchPage, QString());

  browser = new QTextBrowser(this);
  browser->setObjectName("browser");
  // Pages link each other by relative paths; the web goes to the browser.
  browser->setOpenExternalLinks(true);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(sideTabs);
  splitter->addWidget(browser);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({240, 580});

  auto* tools = new QHBoxLayout;
  tools->addWidget(backButton);
  tools->addWidget(forwardButton);
  tools->addWidget(homeButton);
  tools->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(splitter, 1);

  // The history is empty at first; from then on the browser's availability signals switch both
  // buttons.
  backButton->setEnabled(false);
  forwardButton->setEnabled(false);
  connect(backButton, &QToolButton::clicked, browser, &QTextBrowser::backward);
  connect(forwardButton, &QToolButton::clicked, browser, &QTextBrowser::forward);
  connect(homeButton, &QToolButton::clicked, this, &THelpWindow::goHome);
  connect(browser, &QTextBrowser::backwardAvailable, backButton, &QToolButton::setEnabled);
  connect(browser, &QTextBrowser::forwardAvailable, forwardButton, &QToolButton::setEnabled);
  connect(browser, &QTextBrowser::sourceChanged, this, &THelpWindow::onSourceChanged);
  // Activation serves the keyboard and the click serves the mouse. When both arrive for one page,
  // the second does nothing, because onContentsItem() compares the path with the page shown.
  connect(contentsTree, &QTreeWidget::itemActivated, this, &THelpWindow::onContentsItem);
  connect(contentsTree, &QTreeWidget::itemClicked, this, &THelpWindow::onContentsItem);
  connect(searchEdit, &QLineEdit::returnPressed, this, &THelpWindow::runSearch);
  auto openResult = [this](QListWidgetItem* item) {
    if (item && !item->data(kPathRole).toString().isEmpty())
      browser->setSource(QUrl::fromLocalFile(item->data(kPathRole).toString()));
  };
  connect(searchResults, &QListWidget::itemActivated, this, openResult);
  connect(searchResults, &QListWidget::itemClicked, this, openResult);
  ApplyTexts();
}

// Runs in the constructor and again on every Open(), so a window that is reused takes on a
// language chosen in the meantime.
void THelpWindow::ApplyTexts() {
  ResourceUnit& s = HelpStrings();
  setWindowTitle(QStringLiteral("%1 – %2").arg(QLatin1String(kProgramTitle), s["rshilfe"]));
  backButton->setText(s["rszurueck"]);
  forwardButton->setText(s["rsvor"]);
  homeButton->setText(s["rsstartseite"]);
  sideTabs->setTabText(0, s["rsinhalt"]);
  sideTabs->setTabText(1, s["rssuche"]);
  searchEdit->setPlaceholderText(s["rssuchbegriff"]);
}

void THelpWindow::Open(const QString& path) {
  // The fragment has to come off first, because '#' would otherwise count as part of the file
  // name. "output.html#limits" gives the page "output.html" and the fragment "limits".
  const QString page = path.section('#', 0, 0);
  const QString fragment = path.section('#', 1);
  // The language folder: the first folder below the help root that holds
  // an index page, going up from the page.
  QDir dir = QFileInfo(page).absoluteDir();
  // For en/kr71300/output.html this tests kr71300/ and then en/. A model folder must therefore not
  // hold an index.html of its own, or it would be taken for the language folder. The walk also
  // ends when cdUp() fails, as at the file system's root.
  while (!QFileInfo::exists(dir.filePath(QStringLiteral("index.html"))) && dir.cdUp()) {
  }
  const QString folder = dir.absolutePath() + '/';
  ApplyTexts();
  // Reading and parsing a whole folder is done only on a change of folder. It has to come before
  // setSource(), so that onSourceChanged() finds the page in the new tree.
  if (folder != folder_) LoadPages(folder);
  QUrl url = QUrl::fromLocalFile(page);
  if (!fragment.isEmpty()) url.setFragment(fragment);
  browser->setSource(url);
  show();
  // show() alone leaves a minimized window minimized.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

QString THelpWindow::CurrentPage() const { return browser->source().toLocalFile(); }

void THelpWindow::goHome() {
  // Before the first Open() there is no folder, and only the tab changes.
  if (!folder_.isEmpty()) browser->setSource(QUrl::fromLocalFile(folder_ + "index.html"));
  sideTabs->setCurrentIndex(0);
}

// Fills pages_ in the order that both the contents tree and the search results use. Besides
// index.html, only HTML files one level below the folder are read; a file that cannot be opened is
// left out.
void THelpWindow::LoadPages(const QString& folder) {
  folder_ = folder;
  pages_.clear();
  static const QRegularExpression titleTag(QStringLiteral("<title>(.*?)</title>"),
                                           QRegularExpression::DotMatchesEverythingOption);
  auto add = [&](const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QString html = QString::fromUtf8(file.readAll());
    TPage page;
    // Cleaned so that it equals the path SelectInContents() is given.
    page.Path = QDir::cleanPath(path);
    const QString full = titleTag.match(html).captured(1).simplified();
    // A page without a title goes by its file name: "output.html" becomes "output".
    SplitTitle(full.isEmpty() ? QFileInfo(path).baseName() : full, &page.Group, &page.Title);
    // The document strips the markup, so a search does not hit tag names. Lower case matches the
    // lowered query in Search().
    QTextDocument doc;
    doc.setHtml(html);
    page.Text = doc.toPlainText().toLower();
    pages_.push_back(std::move(page));
  };
  add(folder + "index.html");
  QDir root(folder);
  // The shared pages first, then the models in name order.
  QStringList subfolders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  subfolders.sort(Qt::CaseInsensitive);
  if (subfolders.removeOne(QStringLiteral("common"))) subfolders.prepend(QStringLiteral("common"));
  for (const QString& sub : subfolders) {
    const QDir d(root.filePath(sub));
    for (const QString& name : d.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
      add(d.filePath(name));
  }
  FillContents();
}

// Puts the first page at the top level and the others under group headings. A heading starts
// whenever the group name changes, so pages of one group must be neighbours in pages_: the groups
// A, A, B, A would give three headings.
void THelpWindow::FillContents() {
  contentsTree->clear();
  QTreeWidgetItem* group = nullptr;
  QString groupName;
  for (const TPage& page : pages_) {
    QTreeWidgetItem* parent = nullptr;
    if (&page != &pages_.front()) {
      const QString name = page.Group.isEmpty() ? HelpStrings()["rsallgemein"] : page.Group;
      if (!group || name != groupName) {
        group = new QTreeWidgetItem(contentsTree, {name});
        groupName = name;
      }
      parent = group;
    }
    auto* item = parent ? new QTreeWidgetItem(parent, {page.Title})
                        : new QTreeWidgetItem(contentsTree, {page.Title});
    item->setData(0, kPathRole, page.Path);
  }
}

void THelpWindow::SelectInContents(const QString& path) {
  for (QTreeWidgetItemIterator it(contentsTree); *it; ++it) {
    if ((*it)->data(0, kPathRole).toString() != path) continue;
    // Setting the current item emits neither itemClicked nor itemActivated, so this does not set
    // off another navigation.
    contentsTree->setCurrentItem(*it);
    contentsTree->scrollToItem(*it);
    return;
  }
}

void THelpWindow::onContentsItem(QTreeWidgetItem* item) {
  if (!item) return;
  const QString path = item->data(0, kPathRole).toString();
  if (!path.isEmpty()) {
    // The current path has no fragment, so choosing the page already shown keeps the reader's
    // place in it.
    if (path != CurrentPage()) browser->setSource(QUrl::fromLocalFile(path));
  } else {
    item->setExpanded(!item->isExpanded());
  }
}

void THelpWindow::onSourceChanged(const QUrl& url) {
  SelectInContents(QDir::cleanPath(url.toLocalFile()));
}

QStringList THelpWindow::Search(const QString& query) const {
  const QStringList words = query.toLower().split(' ', Qt::SkipEmptyParts);
  QStringList found;
  // Without words the test below would hold for every page, so a blank query finds nothing.
  if (words.isEmpty()) return found;
  for (const TPage& page : pages_) {
    bool all = true;
    // Words match as parts of longer ones: "put" also finds "output".
    for (const QString& w : words) all = all && page.Text.contains(w);
    if (all) found << page.Path;
  }
  return found;
}

void THelpWindow::runSearch() {
  sideTabs->setCurrentIndex(1);
  searchResults->clear();
  const QStringList found = Search(searchEdit->text());
  for (const QString& path : found) {
    // Search() returns paths only, so group and title are looked up again here.
    for (const TPage& page : pages_) {
      if (page.Path != path) continue;
      auto* item = new QListWidgetItem(
          page.Group.isEmpty() ? page.Title : page.Group + QStringLiteral(": ") + page.Title,
          searchResults);
      item->setData(kPathRole, path);
    }
  }
  // A blank query just empties the list; the message is for a real search without result.
  if (found.isEmpty() && !searchEdit->text().trimmed().isEmpty()) {
    auto* none = new QListWidgetItem(HelpStrings()["rskeineseite"], searchResults);
    none->setFlags(Qt::NoItemFlags);
  }
}
