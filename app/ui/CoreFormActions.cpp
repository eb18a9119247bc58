// Selection window: starting models, dataset files, recent files, settings,
// language switch, About/help and the multiplexed Timer1.
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <utility>

#include "AboutForm.h"
#include "AboutText.h"
#include "AppStrings.h"
#include "CoreForm.h"
#include "DatasetProbe.h"
#include "Help.h"
#include "LanguageTags.h"
#include "Messages.h"
#include "ModbusForm.h"
#include "PresenceCheck.h"
#include "ProgramSettings.h"
#include "ProgramState.h"
#include "TaggedTimer.h"

namespace {
// Menu captions must not turn a "&" of a file name into a shortcut.
QString MenuText(const QString& text) {
  // replace works in place, hence the copy. "A&B.dat" becomes "A&&B.dat", which a menu displays as
  // "A&B.dat".
  QString t = text;
  return t.replace('&', QLatin1String("&&"));
}
}  // namespace

// --- Models ----------------------------------------------------------------------

void TCoreForm::describeSelectedModel() {
  // The selected caption is looked up among the table names. With no selection or no match, found
  // stays -1, the description is emptied and Start is disabled.
  const QList<QListWidgetItem*> selected = ListView1->selectedItems();
  int found = -1;
  if (!selected.isEmpty()) {
    const QString caption = selected.first()->text();
    const auto& table = State().DeviceTable;
    for (int row = 0; row < static_cast<int>(table.size()); ++row)
      if (table[row].Name == caption) found = row;  // the last match wins
  }
  if (found < 0) {
    StatusPanel0->clear();
    ButtonStart->setEnabled(false);
    return;
  }
  ButtonStart->setEnabled(true);
  StatusPanel0->setText(DeviceDescription(State().DeviceTable[found], State().Language) + ' ' +
                        selected.first()->text());
}

void TCoreForm::openSelectedModel() {
  if (ListView1->selectedItems().isEmpty()) return;
  const auto& table = State().DeviceTable;
  // Rows are matched by caption because list positions can differ from table rows. openModel
  // blocks until the model window closes, and only then does the loop go on with the next row.
  for (int row = 0; row < static_cast<int>(table.size()); ++row) {
    // Read again after every window: the selection may have changed meanwhile.
    const QList<QListWidgetItem*> selected = ListView1->selectedItems();
    if (selected.isEmpty()) break;
    if (selected.first()->text() == table[row].Name) openModel(row);
  }
  // ComConfirmed may have changed while a model window ran, so the button is adjusted afterwards.
  ButtonAutoStart->setVisible(State().ComConfirmed);
}

void TCoreForm::openModel(int row) {
  // Only one model window at a time: a second start while one runs (a stray
  // queued click) is ignored.
  if (modelWindow_ || !factory_) return;
  TModbusForm* modbus = ModbusWindow();
  // With no port chosen ("-") and the check box ticked, the communication dialog comes first. The
  // model window is opened afterwards whatever was done there.
  if (modbus && modbus->PortName == QLatin1String("-") && modbus->CheckBox1 &&
      modbus->CheckBox1->isChecked())
    showCommunicationSettings();

  // The model window is a top-level window of its own, so it keeps a task-bar
  // entry while this window is hidden.
  QDialog* window = factory_(row, nullptr);
  if (!window) return;
  modelWindow_ = window;
  // Both windows take each other's place by their client area: a frame
  // position handed to a window that has no frame yet lands the window one
  // title bar higher at every switch.
  if (QLayout* layout = window->layout()) layout->activate();
  window->setGeometry(QRect(geometry().topLeft(), window->size()));
  hide();
  // The state must be in place before exec, which returns only when the window closes. CurrentFile
  // is emptied here; the path of an opened dataset remains in SaveDialog1.FileName.
  State().SelectedDevice = row;
  State().CurrentFile.clear();
  window->exec();
  // Takes over the place to which the model window was moved, but keeps this window's own size.
  setGeometry(QRect(window->geometry().topLeft(), size()));
  show();
  // Reset before the delete, so ModelWindow() does not return a window being destroyed. The
  // factory was given no parent, so the window has to be deleted here.
  modelWindow_ = nullptr;
  delete window;
}

// row must be a valid table index. A row without a list entry, such as one named "-", leaves the
// old selection standing, which is why OpenDataset compares the caption afterwards.
void TCoreForm::SelectEntriesOfRow(int row) {
  const QString name = State().DeviceTable[row].Name;
  for (int i = 0; i < ListView1->count(); ++i) {
    QListWidgetItem* item = ListView1->item(i);
    if (item->text() == name) {
      ListView1->setCurrentItem(item);
      item->setSelected(true);
    }
  }
}

bool TCoreForm::CheckDevicePresent() {
  TModbusForm* modbus = ModbusWindow();
  // Without a communication window there is no session and the answer is false. Timer1 is lent to
  // the check, so the start-up tick has to be finished with it by then.
  return modbus && RunPresenceCheck(modbus->Session(), *Timer1);
}

bool TCoreForm::AutoDetectDevice() {
  // Override cursors are stacked, so this call needs its matching restore below; a return in
  // between would leave the wait cursor on.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  bool result = false;
  if (CheckDevicePresent()) {
    const TDeviceIdent& id = State().DeviceIdent;
    const auto& table = State().DeviceTable;
    for (int row = 0; row < static_cast<int>(table.size()); ++row) {
      // CodeLo and CodeHi must both match. The search does not stop at a hit.
      if (table[row].CodeLo() != id.CodeLo || table[row].CodeHi() != id.CodeHi) continue;
      SelectEntriesOfRow(row);
      result = true;
    }
  }
  // The port is closed whether or not the check succeeded.
  if (TModbusForm* modbus = ModbusWindow()) modbus->Session().ClosePort();
  QGuiApplication::restoreOverrideCursor();
  return result;
}

void TCoreForm::detectAndOpenModel() {
  if (AutoDetectDevice()) openSelectedModel();
}

// --- Dataset files -----------------------------------------------------------------

void TCoreForm::openDatasetFile() {
  if (!ExecuteOpenDialog(this, OpenDialog1)) return;
  State().CurrentFile = OpenDialog1.FileName;
  OpenDataset(State().CurrentFile);
}

void TCoreForm::openRecentFile(int index) {
  if (index < 0 || index >= 4 || recent_[index].isEmpty()) return;
  // Copied out of recent_ first: OpenDataset takes its path by reference and still needs it after
  // UpdateRecentFiles has rotated that list.
  State().CurrentFile = recent_[index];
  OpenDataset(State().CurrentFile);
}

void TCoreForm::OpenDataset(const QString& path) {
  State().CurrentFile = path;
  SaveDialog1.FileName = path;
  SaveDialog1.InitialDir = QFileInfo(path).absolutePath();
  UpdateRecentFiles();
  const int row = DetectFileDevice(path);
  bool selected = false;
  if (row >= 0) {
    SelectEntriesOfRow(row);
    const QList<QListWidgetItem*> items = ListView1->selectedItems();
    selected = !items.isEmpty() && items.first()->text() == State().DeviceTable[row].Name;
  }
  if (!selected) {
    ShowMessage(this, MainStrings()["rsdateifehlerhaft"] + '\n' + QDir::toNativeSeparators(path),
                QMessageBox::Warning);
    return;
  }
  // Set before openSelectedModel, which blocks until the model window closes. Do not read path
  // after that call: it can refer to State().CurrentFile, which openModel empties.
  State().OpenFromFile = true;
  openSelectedModel();
}

int TCoreForm::DetectFileDevice(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowMessage(this,
                MainStrings()["rsfehlerbeimlesenderda"] + '\n' + QDir::toNativeSeparators(path),
                QMessageBox::Warning);
    return -1;
  }
  // Only the beginning of the file is read, at most kDatasetProbeBytes; a shorter file gives a
  // shorter head.
  const QByteArray head = file.read(kDatasetProbeBytes);
  file.close();
  return DetectDeviceRow(head, State().DeviceTable);
}

void TCoreForm::UpdateRecentFiles() {
  Ntrenn->setVisible(false);
  RotateRecentFiles(recent_, State().CurrentFile);
  const auto actions = RecentActions();
  for (int i = 0; i < 4; ++i) {
    actions[i]->setText(MenuText(ShortenPath(recent_[i])));
    actions[i]->setToolTip(recent_[i]);
    actions[i]->setVisible(!recent_[i].isEmpty());
  }
  Ntrenn->setVisible(!recent_[0].isEmpty());
  setWindowTitle(kProgramTitle);
}

// --- Settings ---------------------------------------------------------------------

void TCoreForm::LoadSettings() {
  TSelectionSettings sel;
  // The present geometry and list go in first, so a value the call leaves untouched is still
  // usable.
  sel.PosX = geometry().x();
  sel.PosY = geometry().y();
  sel.DimX = width();
  sel.DimY = height();
  sel.RecentFiles = recent_;
  auto store = OpenSettings();
  ::LoadSettings(*store, State(), sel);

  // For example, 4000 x 500 on an available area of 1920 x 1040 becomes 1920 x 500. The lower
  // limit is the minimum size set in CreateControls.
  QSize size(sel.DimX, sel.DimY);
  // A damaged size must not produce a window larger than the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size());
  // The position is the client area's, as SaveSettings stores it.
  setGeometry(QRect(QPoint(sel.PosX, sel.PosY), size));
  recent_ = sel.RecentFiles;
  OpenDialog1.InitialDir = SaveDialog1.InitialDir = sel.LoadPath;
  SavePDFDialog.InitialDir = sel.PDFPath;
}

void TCoreForm::SaveSettings() {
  TSelectionSettings sel;
  sel.PosX = geometry().x();
  sel.PosY = geometry().y();
  sel.DimX = width();
  sel.DimY = height();
  sel.RecentFiles = recent_;
  // The save dialog's folder serves for both dialogs: OpenDataset moves it to the opened file's
  // folder, and LoadSettings hands the stored path to both.
  sel.LoadPath = SaveDialog1.InitialDir;
  sel.PDFPath = SavePDFDialog.InitialDir;
  auto store = OpenSettings();
  ::SaveSettings(*store, State(), sel);
  if (store->status() != QSettings::NoError)
    qWarning("Settings could not be written to %s", qPrintable(store->fileName()));
}

bool TCoreForm::FormCloseQuery() {
  SaveSettings();
  if (TModbusForm* modbus = ModbusWindow()) modbus->Session().ClosePort();
  return true;
}

void TCoreForm::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  event->accept();
  emit Closed();
}

// --- Communication, language, help ------------------------------------------------

void TCoreForm::ShowPortInStatus() {
  const TModbusForm* modbus = ModbusWindow();
  const QString port = modbus ? modbus->PortName : QStringLiteral("-");
  StatusPanel1->setText(' ' + (port == QLatin1String("-") ? MainStrings()["rskeincom"] : port));
}

void TCoreForm::showCommunicationSettings(QWidget* over) {
  if (TModbusForm* modbus = ModbusWindow()) {
    // A model window hides this one: the dialog comes up over the window the
    // user asked from.
    QWidget* anchor = over ? over->window() : this;
    modbus->adjustSize();
    // adjustSize comes first because the centring uses the dialog's final size.
    modbus->move(anchor->geometry().center() - modbus->rect().center());
    modbus->exec();
  }
  ShowPortInStatus();
}

void TCoreForm::chooseLanguage(int tag) {
  TProgramState& st = State();
  // The order matters: state, strings, captions, then the signal, so its receivers find the new
  // language already in place.
  st.Language = LanguageForMenuTag(tag);
  TranslateUnit(st.Language);
  ApplyCaptions();
  emit LanguageChosen(st.Language);
}

void TCoreForm::showAbout() {
  TAboutForm* about = AboutWindow();
  if (!about) return;
  about->setWindowTitle(kProgramTitle);
  about->LabelTitle->setText(kProgramTitle);
  about->LabelVersion->setText(
      FormatText(MainStrings()["rsversion"] + QStringLiteral(" %s"), kProgramVersion));
  about->exec();
  // exec returns after the window has closed. FormActivate had set the box from this same flag, so
  // an untouched box leaves the choice as it was.
  State().ShowStartInfo = about->CheckBoxStartinfo->isChecked();
}

void TCoreForm::showHelpTopics() { ShowHelpInBrowser(QStringLiteral("HTML/"), this); }
void TCoreForm::showHelpContents() { ShowHelp(QStringLiteral("HTML/"), this); }

// --- Timer1: start-up tick and presence-check guard ------------------------------

void TCoreForm::onSelectionTick() {
  switch (Timer1->Tag) {
    case TSelectionTick::StartUp: {  // once
      // Disarmed before showAbout, whose modal event loop would otherwise let the timer fire
      // again. It also frees Timer1 for the presence check.
      Timer1->Tag = TSelectionTick::None;
      Timer1->stop();
      const TProgramState& st = State();
      if (st.ShowStartInfo) showAbout();
      ButtonAutoStart->setVisible(st.ComConfirmed);
      if (st.ComAutoStart && st.ComConfirmed) AutoDetectDevice();
      if (!StartFile.isEmpty()) {
        // Queued, so that the model window's modal run does not happen
        // inside this timer's slot.
        QTimer::singleShot(
            0, this, [this, file = std::exchange(StartFile, QString())] { OpenDataset(file); });
      }
      break;
    }
    case TSelectionTick::PresenceGuard:
      PresenceGuardTick(*Timer1);
      break;
    case TSelectionTick::None:
      Timer1->Tag = TSelectionTick::None;
      Timer1->stop();
      break;
  }
}
