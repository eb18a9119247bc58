// Selection window: construction, layout and captions. The actions (opening
// files and models, settings, timer) are in CoreFormActions.cpp.
#include "CoreForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include "AboutForm.h"
#include "AppStrings.h"
#include "Help.h"
#include "LanguageTags.h"
#include "LazyIcon.h"
#include "MenuIcons.h"
#include "ModbusForm.h"
#include "ProgramState.h"
#include "QtTranslations.h"
#include "SelectionGeometry.h"
#include "TaggedTimer.h"

namespace {
constexpr int kPanel1Width = 150;
constexpr QSize kMinimumSize(520, 300);
constexpr QSize kStartSize(600, kMinimumSize.height());

// An icon of 0 means no icon, so 0 cannot serve as an icon number. The menu owns the new action.
QAction* AddAction(QMenu* menu, const char* name, const QString& text, int icon = 0) {
  QAction* a = menu->addAction(text);
  a->setObjectName(name);
  if (icon) a->setIcon(MenuIcon(icon));
  return a;
}

QAction* AddSeparator(QMenu* menu, const char* name) {
  QAction* a = menu->addSeparator();
  a->setObjectName(name);
  return a;
}
}  // namespace

// The order matters: FormCreate changes the recent-file actions, hides help entries, fills the
// list and starts the timer, and those pointers have no value until CreateMenus and CreateControls
// have assigned them.
TCoreForm::TCoreForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("CoreForm");
  CreateMenus();
  CreateControls();
  FormCreate();
}

TCoreForm::~TCoreForm() = default;

TModbusForm* TCoreForm::ModbusWindow() const {
  // Looked up by type at each call, so no stored pointer can go stale. Only direct children count:
  // the window is found just when it was created with this one as its parent, and callers have to
  // handle nullptr.
  return findChild<TModbusForm*>(QString(), Qt::FindDirectChildrenOnly);
}

TAboutForm* TCoreForm::AboutWindow() const {
  return findChild<TAboutForm*>(QString(), Qt::FindDirectChildrenOnly);
}

// Until a factory is set, openModel returns without opening anything.
void TCoreForm::SetModelWindowFactory(ModelWindowFactory factory) { factory_ = std::move(factory); }

void TCoreForm::CreateMenus() {
  MDatei = menuBar()->addMenu("Datei");
  MDatei->setObjectName("MDatei");
  MDatei->setToolTipsVisible(true);  // recent files show their full path
  MenuItem9 = AddAction(MDatei, "MenuItem9", "Öffnen ...", kIconOpen);
  MenuItem9->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  MenuItem3 = AddAction(MDatei, "MenuItem3", "Beenden");
  // Ctrl+Q as on every Linux desktop, Ctrl+F4 as users of the program know it.
  MenuItem3->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_F4)});
  Ntrenn = AddSeparator(MDatei, "Ntrenn");
  N1DateiAlt = AddAction(MDatei, "N1DateiAlt", "");
  N2DateiAlt = AddAction(MDatei, "N2DateiAlt", "");
  N3DateiAlt = AddAction(MDatei, "N3DateiAlt", "");
  N4DateiAlt = AddAction(MDatei, "N4DateiAlt", "");
  connect(MenuItem9, &QAction::triggered, this, &TCoreForm::openDatasetFile);
  connect(MenuItem3, &QAction::triggered, this, &QWidget::close);
  // RecentActions copies the four pointers as they are now, so the actions must exist already. The
  // index i is also the position in recent_.
  const auto recent = RecentActions();
  for (int i = 0; i < 4; ++i)
    connect(recent[i], &QAction::triggered, this, [this, i] { openRecentFile(i); });

  MEinstellungen = menuBar()->addMenu("Einstellungen");
  MEinstellungen->setObjectName("MEinstellungen");
  MenuItem21 = AddAction(MEinstellungen, "MenuItem21", "Deutsch", kIconGerman);
  MenuItem22 = AddAction(MEinstellungen, "MenuItem22", "English", kIconEnglish);
  MenuItem23 = AddAction(MEinstellungen, "MenuItem23", "Français", kIconFrench);
  MEinstellungen->addSeparator();
  MenuItem12 = AddAction(MEinstellungen, "MenuItem12", "Kommunikation ...");
  // The current language carries a check mark.
  auto* languages = new QActionGroup(this);
  int tag = 0;
  for (QAction* a : {MenuItem21, MenuItem22, MenuItem23}) {
    a->setCheckable(true);
    languages->addAction(a);
    // The tags 0, 1 and 2 follow the order of the list above. chooseLanguage turns them back into
    // a language and ApplyCaptions compares them to set the check mark, so the order has to agree
    // with LanguageForMenuTag and LanguageMenuTag.
    a->setData(tag++);
    connect(a, &QAction::triggered, this, [this, a] { chooseLanguage(a->data().toInt()); });
  }
  // The lambda drops the signal's checked flag and lets the default argument apply, so the dialog
  // is placed over this window.
  connect(MenuItem12, &QAction::triggered, this, [this] { showCommunicationSettings(); });

  MHilfe = menuBar()->addMenu("Hilfe");
  MHilfe->setObjectName("MHilfe");
  MHilfeInhalt = AddAction(MHilfe, "MHilfeInhalt", "Hilfethemen", kIconHelp);
  MHilfeThemen = AddAction(MHilfe, "MHilfeThemen", "Hilfethemen Online", kIconHelp);
  MZurWebsite = AddAction(MHilfe, "MZurWebsite", "Zur Webseite", kIconWebsite);
  MenuItem18 = AddSeparator(MHilfe, "MenuItem18");
  MenuItem19 = AddAction(MHilfe, "MenuItem19", "Nach Updates suchen");
  MenuItem6 = AddSeparator(MHilfe, "MenuItem6");
  MenuItem7 = AddAction(MHilfe, "MenuItem7", "Über VESTRIN ...", kIconAbout);
  connect(MHilfeInhalt, &QAction::triggered, this, &TCoreForm::showHelpContents);
  connect(MHilfeThemen, &QAction::triggered, this, &TCoreForm::showHelpTopics);
  connect(MZurWebsite, &QAction::triggered, this, &TCoreForm::openWebsite);
  connect(MenuItem19, &QAction::triggered, this, &TCoreForm::checkForUpdates);
  connect(MenuItem7, &QAction::triggered, this, &TCoreForm::showAbout);
}

void TCoreForm::CreateControls() {
  auto* central = new QWidget(this);
  central->setObjectName("CentralWidget");
  // The central widget has no layout. List and buttons get their places from FormResize, so a
  // control added here needs a rectangle there as well.
  setCentralWidget(central);

  ListView1 = new QListWidget(central);
  ListView1->setObjectName("ListView1");
  ListView1->setViewMode(QListView::IconMode);
  ListView1->setIconSize(QSize(64, 64));
  ListView1->setMovement(QListView::Static);
  ListView1->setResizeMode(QListView::Adjust);
  ListView1->setWrapping(true);
  ListView1->setSpacing(8);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  // Routes the list's key presses through eventFilter, where Return and Enter open the selected
  // model.
  ListView1->installEventFilter(this);
  connect(ListView1, &QListWidget::itemSelectionChanged, this, &TCoreForm::describeSelectedModel);
  connect(ListView1, &QListWidget::itemDoubleClicked, this, [this] { openSelectedModel(); });

  ButtonStart = new QPushButton("Gerät auswählen", central);
  ButtonStart->setObjectName("ButtonStart");
  ButtonStart->setDefault(true);
  // Stays disabled until describeSelectedModel finds the selected caption in the device table.
  ButtonStart->setEnabled(false);
  ButtonAutoStart = new QPushButton("Automatisch auswählen", central);
  ButtonAutoStart->setObjectName("ButtonAutoStart");
  // Hidden until ComConfirmed is set; onSelectionTick and openSelectedModel adjust it to that
  // flag.
  ButtonAutoStart->setVisible(false);
  ButtonClose = new QPushButton("Programm beenden", central);
  ButtonClose->setObjectName("ButtonClose");
  connect(ButtonStart, &QPushButton::clicked, this, &TCoreForm::openSelectedModel);
  connect(ButtonAutoStart, &QPushButton::clicked, this, &TCoreForm::detectAndOpenModel);
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  StatusPanel0 = new QLabel(StatusBar1);
  StatusPanel0->setObjectName("StatusPanel0");
  StatusPanel1 = new QLabel(StatusBar1);
  StatusPanel1->setObjectName("StatusPanel1");
  StatusPanel1->setMinimumWidth(kPanel1Width);
  // Each panel's text keeps a few pixels off the window's edges and the
  // other panel, so neither reads as cut off.
  for (QLabel* panel : {StatusPanel0, StatusPanel1}) panel->setContentsMargins(4, 0, 4, 0);
  StatusBar1->addWidget(StatusPanel0);
  StatusBar1->addWidget(StatusPanel1, 1);
  setStatusBar(StatusBar1);

  Timer1 = new TSelectionTimer(this);
  Timer1->setObjectName("Timer1");
  // FormCreate replaces this interval with 800 ms before the timer's first start.
  Timer1->setInterval(3000);
  connect(Timer1, &QTimer::timeout, this, &TCoreForm::onSelectionTick);

  setMinimumSize(kMinimumSize);
  SetHelpKeyword(this, "HTML/common/select-device.html");
  InstallHelpKeyHandler();

  OpenDialog1.DefaultExt = SaveDialog1.DefaultExt = ".dat";
  SavePDFDialog.DefaultExt = ".pdf";
}

// What the window does when it is created. Qt scales for the screen's pixel
// density by itself, so no extra rescaling happens here.
void TCoreForm::FormCreate() {
  // These defaults have to be in the shared state before LoadSettings receives it; set afterwards,
  // they would overwrite whatever it had loaded. The device table is needed by FillDeviceList
  // further down.
  TProgramState& st = State();
  st.Language = SystemLanguageTag();
  st.FileModified = st.DeviceModified = st.ComConfirmed = false;
  st.ComStep = 0;
  st.SelectedDevice = -1;
  st.TempUnit = 0;
  st.DeviceIdent = TDeviceIdent{};
  st.DeviceTable = BuiltInDeviceTable();

  // The window opens as low as the design allows: the list then holds the
  // row of model pictures with room for the second row it wraps into at the
  // minimum width, instead of a large empty area below a single row.
  setGeometry(QRect(QPoint(10, 10), kStartSize));
  LoadSettings();
  // A position stored on a monitor that is gone (or damaged) comes back to
  // the top left of the screen.
  if (!IsOnScreen()) setGeometry(QRect(QPoint(10, 10), size()));

  // Runs after LoadSettings, so the language then in the state is the one used. The captions
  // follow later, when FormShow calls ApplyCaptions.
  TranslateUnit(st.Language);
  // Needs the list that LoadSettings put into recent_. It also sets the window title.
  UpdateRecentFiles();
  st.OpenFromFile = false;

  const QIcon icon = LazyBitmapIcon("IDI_OTHER");
  setWindowIcon(icon);
  QApplication::setWindowIcon(icon);

  // The Help menu only offers the About entry.
  for (QAction* a : {MHilfeThemen, MZurWebsite, MenuItem18, MenuItem19, MenuItem6})
    a->setVisible(false);

  FillDeviceList();

  // The tag tells onSelectionTick what a tick is for, so it is set before the timer starts. The
  // tick cannot arrive until the event loop runs, by which time construction is complete.
  Timer1->setInterval(800);
  Timer1->Tag = TSelectionTick::StartUp;
  Timer1->start();
}

// Rows named "-" get no list entry, so list positions and table rows can differ: with A, "-" and B
// in the table, B is list item 1 but carries row 2 in its user data. Do not index the list with a
// table row.
void TCoreForm::FillDeviceList() {
  ListView1->clear();
  const auto& table = State().DeviceTable;
  for (int row = 0; row < static_cast<int>(table.size()); ++row) {
    if (table[row].Name == QLatin1String("-")) continue;
    auto* item = new QListWidgetItem(LazyBitmapIcon(table[row].IconName), table[row].Name);
    item->setData(Qt::UserRole, row);
    ListView1->addItem(item);
  }
}

std::array<QAction*, 4> TCoreForm::RecentActions() const {
  return {N1DateiAlt, N2DateiAlt, N3DateiAlt, N4DateiAlt};
}

bool TCoreForm::IsOnScreen() const {
  const QRect frame = geometry();
  // The monitor is chosen by the window's centre. screenAt gives nullptr when that point lies on
  // no monitor, and the search below then picks a substitute to compare with.
  QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) {
    // Nearest monitor: the one whose area lies closest to the window centre.
    int best = -1;
    for (QScreen* s : QGuiApplication::screens()) {
      const QRect g = s->geometry();
      const QPoint c = frame.center();
      // Distance by which the centre lies outside the monitor on each axis, 0 within its span. For
      // a monitor spanning x 0 to 1919 and a centre at x 2100 with y inside, dx is 181 and dy 0.
      // The smallest sum wins, and on a tie the first monitor stays.
      const int dx = qMax(0, qMax(g.left() - c.x(), c.x() - g.right()));
      const int dy = qMax(0, qMax(g.top() - c.y(), c.y() - g.bottom()));
      if (best < 0 || dx + dy < best) best = dx + dy, screen = s;
    }
  }
  if (!screen) return true;  // no monitor information: nothing to correct
  return IsOnMonitor(frame, screen->geometry());
}

void TCoreForm::FormResize() {
  // The client area is the central widget plus the status bar below it. The bar adds nothing while
  // the window is hidden, because isVisible is then false.
  const QSize client(
      centralWidget()->width(),
      centralWidget()->height() + (StatusBar1->isVisible() ? StatusBar1->height() : 0));
  // Buttons are at least 140 wide and always 30 high: a caption that asks for 170 gets 170, one
  // that asks for 95 gets 140.
  auto buttonSize = [](QPushButton* b) { return QSize(qMax(140, b->sizeHint().width()), 30); };
  const TSelectionLayout l =
      LayoutSelectionWindow(client, width(), buttonSize(ButtonStart), buttonSize(ButtonAutoStart),
                            buttonSize(ButtonClose), kPanel1Width);
  ListView1->setGeometry(l.List);
  ButtonStart->setGeometry(l.ButtonStart);
  ButtonAutoStart->setGeometry(l.ButtonAutoStart);
  ButtonClose->setGeometry(l.ButtonClose);
  StatusPanel0->setFixedWidth(l.Panel0Width);
  // The panel's width sets the status bar's minimum, which the window's own
  // layout had taken before the panel changed: laid out again at once, the bar
  // stays within the window when it gets narrower.
  if (StatusBar1->geometry().width() != width()) {
    StatusBar1->layout()->activate();
    layout()->invalidate();
    layout()->activate();
  }
}

void TCoreForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TCoreForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window, and need no new captions. A show() by the program, such as the one after a model
  // window closes, refreshes captions and port. The layout runs in both cases, since the status
  // bar counts only while visible.
  if (!event->spontaneous()) FormShow();
  FormResize();
}

void TCoreForm::FormShow() {
  ApplyCaptions();
  ShowPortInStatus();
}

bool TCoreForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListView1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      openSelectedModel();
      // Returning true ends the handling here, so the list does not act on the same key as well.
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Loads the texts but changes no widget of this window; ApplyCaptions has to follow, as it does in
// chooseLanguage.
void TCoreForm::TranslateUnit(const QString& language) {
  SetHelpLanguage(language);
  MainStrings().Translate(language);
  UseQtTranslations(language);
}

QString TCoreForm::HelpFolder() const { return HelpBaseFolder(); }

void TCoreForm::ApplyCaptions() {
  const ResourceUnit& s = MainStrings();
  MDatei->setTitle(s["rsdatei"]);
  MenuItem9->setText(s["rsoeffnen"]);
  MenuItem3->setText(s["rsbeenden"]);
  MEinstellungen->setTitle(s["rseinstellungen"]);
  MenuItem21->setText(s["rsdeutsch"]);
  MenuItem22->setText(s["rsenglish"]);
  MenuItem12->setText(s["rskommunikation"]);
  MHilfe->setTitle(s["rshilfe"]);
  MHilfeInhalt->setText(HelpStrings()["rshilfethemen"]);
  MHilfeThemen->setText(s["rshilfethemen"]);
  const int language = LanguageMenuTag(State().Language);
  // setChecked does not emit triggered, so moving the check mark does not start chooseLanguage
  // again.
  for (QAction* a : {MenuItem21, MenuItem22, MenuItem23})
    a->setChecked(a->data().toInt() == language);
  MZurWebsite->setText(s["rszurwebsite"]);
  MenuItem19->setText(s["rsnachupdatessuchen"]);
  MenuItem7->setText(s["rsuebertalvonex"] + " " + kProgramTitle + " ...");
  ButtonStart->setText(s["rsgeraetauswaehlen"]);
  ButtonAutoStart->setText(s["rsautomatischauswaehle"]);
  ButtonClose->setText(s["rsprogrammbeenden"]);
  OpenDialog1.Filter = SaveDialog1.Filter = s["rsopendialogfilter"];
  SavePDFDialog.Filter = s["rssavepdfdialogfilter"];
  // The communication window takes its captions from this unit, so a language change reaches it
  // here. It may be absent, and its controls are tested for null one by one.
  if (TModbusForm* modbus = ModbusWindow()) {
    modbus->setWindowTitle(s["rseinstellungenkommuni"]);
    if (modbus->Label1) modbus->Label1->setText(s["rsanschluss"]);
    if (modbus->CheckBox1) modbus->CheckBox1->setText(s["rscomportauswa"]);
    if (modbus->verifyCheckBox) modbus->verifyCheckBox->setText(s["rsnachschreibenpruefen"]);
  }
  ShowPortInStatus();
  FormResize();  // button widths follow their texts
}
