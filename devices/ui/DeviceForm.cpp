#include "DeviceForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ComboItemHint.h"
#include "DatasetFile.h"
#include "DeviceStamp.h"
#include "DeviceSession.h"
#include "DialogForm.h"
#include "FileDialogs.h"
#include "FrameStrings.h"
#include "MenuIcons.h"
#include "Messages.h"
#include "PopupForm.h"
#include "ProgramState.h"
#include "RecordHelpers.h"
#include "ResourceUnit.h"
#include "Temperature.h"
#include "WindowServices.h"
#include "TextFit.h"

TDeviceForm::TDeviceForm(int row, TDeviceSession& session, IWindowServices& services,
                         QWidget* parent)
    : QDialog(parent), row_(row), session_(session), services_(services) {
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  CreateMenu();
  layout->setMenuBar(MainMenu1);
  Client = new QWidget(this);
  Client->setObjectName("Client");
  Client->setFixedSize(kClientWidth, kClientHeight);
  layout->addWidget(Client);

  Label1 = new QLabel(Client);
  Label1->setObjectName("Label1");
  MessstelleLabel = new QLabel("Messstellennummer", Client);
  MessstelleLabel->setObjectName("MessstelleLabel");
  EditMessStelle = new QLineEdit(Client);
  EditMessStelle->setObjectName("EditMessStelle");
  EditMessStelle->setMaxLength(16);
  connect(EditMessStelle, &QLineEdit::textEdited, this, [this] { onTagEdited(); });
  CreateButtons();

  startupTimer = new QTimer(this);
  startupTimer->setObjectName("DevTimer");
  startupTimer->setSingleShot(true);
  startupTimer->setInterval(kStartupMs);
  connect(startupTimer, &QTimer::timeout, this, &TDeviceForm::onStartupTick);
}

TDeviceForm::~TDeviceForm() {
  // The controls outlive this part of the window by a moment; closing the
  // sensor list then must not reach handlers that are gone.
  if (SensorComboBox) {
    SensorComboBox->disconnect(this);
    SensorComboBox->view()->viewport()->removeEventFilter(this);
  }
  delete ComboItemHint;  // a top-level hint window of its own
}

void TDeviceForm::CreateMenu() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  auto action = [this](QMenu* menu, const char* name, const QString& text, int icon) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    if (icon > 0) a->setIcon(MenuIcon(icon));
    return a;
  };
  auto separator = [](QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    return a;
  };

  MenuItem1 = MainMenu1->addMenu("Datei");
  MenuItem1->setObjectName("MenuItem1");
  MenuItem3 = action(MenuItem1, "MenuItem3", "Datei öffnen ...", kIconOpen);
  MenuItem3->setShortcut(QKeySequence("Ctrl+O"));
  MenuItem4 = action(MenuItem1, "MenuItem4", "Speichern", kIconSave);
  MenuItem4->setShortcut(QKeySequence("Ctrl+S"));
  MenuItem5 = action(MenuItem1, "MenuItem5", "Speichern unter ...", kIconSaveAs);
  MenuItem6 = separator(MenuItem1, "MenuItem6");
  MenuItem7 = action(MenuItem1, "MenuItem7", "Export als PDF", kIconPdf);
  MenuItem8 = action(MenuItem1, "MenuItem8", "Drucken ...", kIconPrint);
  MenuItem8->setShortcut(QKeySequence("Ctrl+P"));
  MenuItem9 = separator(MenuItem1, "MenuItem9");
  MenuItem2 = action(MenuItem1, "MenuItem2", "Zurück zur Geräteauswahl", 0);

  MenuGeraet = MainMenu1->addMenu("Gerät");
  MenuGeraet->setObjectName("MenuGeraet");
  MenuDeviceLoad = action(MenuGeraet, "MenuDeviceLoad", "Aus dem Gerät laden", kIconLoadFromDevice);
  MenuDeviceSave = action(MenuGeraet, "MenuDeviceSave", "Im Gerät speichern", kIconSaveToDevice);
  MenuItem23 = separator(MenuGeraet, "MenuItem23");
  MenuDeviceDiag = action(MenuGeraet, "MenuDeviceDiag", "Diagnose ...", kIconDiagnosis);
  MenuItem13 = action(MenuGeraet, "MenuItem13", "Simulation ...", kIconSimulation);

  MenuItem10 = MainMenu1->addMenu("Einstellungen");
  MenuItem10->setObjectName("MenuItem10");
  MenuItem11 = action(MenuItem10, "MenuItem11", "Deutsch", kIconGerman);
  MenuItem12 = action(MenuItem10, "MenuItem12", "English", kIconEnglish);
  MenuItem22 = action(MenuItem10, "MenuItem22", "Français", kIconFrench);
  MenuItem17 = separator(MenuItem10, "MenuItem17");
  MenuItem18 = action(MenuItem10, "MenuItem18", "°C", 0);
  MenuItem19 = action(MenuItem10, "MenuItem19", "°F", 0);
  MenuItem18->setCheckable(true);
  MenuItem19->setCheckable(true);
  MenuItem18->setChecked(true);

  MenuItem14 = MainMenu1->addMenu("Hilfe");
  MenuItem14->setObjectName("MenuItem14");
  MenuItem15 = action(MenuItem14, "MenuItem15", "Hilfethemen Online", kIconHelp);
  MenuItem16 = action(MenuItem14, "MenuItem16", "Zur Webseite", kIconWebsite);
  MenuItem20 = separator(MenuItem14, "MenuItem20");
  MenuItem21 = action(MenuItem14, "MenuItem21", "Über TALVONEX ...", kIconAbout);

  connect(MenuItem3, &QAction::triggered, this, [this] { openDatasetFile(); });
  connect(MenuItem4, &QAction::triggered, this, [this] { saveDatasetFile(MenuItem4); });
  connect(MenuItem5, &QAction::triggered, this, [this] { saveDatasetFile(MenuItem5); });
  connect(MenuItem7, &QAction::triggered, this, [this] { exportPdf(); });
  connect(MenuItem8, &QAction::triggered, this, [this] { printReport(); });
  connect(MenuItem2, &QAction::triggered, this, [this] { backToDeviceSelection(); });
  connect(MenuDeviceLoad, &QAction::triggered, this, [this] { readFromDevice(); });
  connect(MenuDeviceSave, &QAction::triggered, this, [this] { writeToDevice(); });
  connect(MenuDeviceDiag, &QAction::triggered, this, [this] { openDiagnosis(); });
  connect(MenuItem13, &QAction::triggered, this, [this] { openSimulation(); });
  connect(MenuItem11, &QAction::triggered, this, [this] { onLanguageChosen(0); });
  connect(MenuItem12, &QAction::triggered, this, [this] { onLanguageChosen(1); });
  connect(MenuItem22, &QAction::triggered, this, [this] { onLanguageChosen(2); });
  connect(MenuItem18, &QAction::triggered, this, [this] { onTemperatureUnitChosen(MenuItem18); });
  connect(MenuItem19, &QAction::triggered, this, [this] { onTemperatureUnitChosen(MenuItem19); });
  connect(MenuItem15, &QAction::triggered, this, [this] { showHelpTopics(); });
  connect(MenuItem16, &QAction::triggered, this, [this] { openWebsite(); });
  connect(MenuItem21, &QAction::triggered, this, [this] { showAbout(); });
}

void TDeviceForm::CreateButtons() {
  auto button = [this](const char* name, const QString& text, int icon) {
    auto* b = new QPushButton(text, Client);
    b->setObjectName(name);
    b->setIcon(MenuIcon(icon));
    b->setAutoDefault(false);
    b->setFixedSize(194, 30);
    return b;
  };
  LoadButton = button("LoadButton", "Datei öffnen", kIconOpen);
  SaveButton = button("SaveButton", "Datensatz speichern", kIconSave);
  GetButton = button("GetButton", "Aus dem Gerät laden", kIconLoadFromDevice);
  PutButton = button("PutButton", "Im Gerät speichern", kIconSaveToDevice);
  connect(LoadButton, &QPushButton::clicked, this, [this] { openDatasetFile(); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { saveDatasetFile(SaveButton); });
  connect(GetButton, &QPushButton::clicked, this, [this] { readFromDevice(); });
  connect(PutButton, &QPushButton::clicked, this, [this] { writeToDevice(); });
}

// --- Creation, timer, closing ----------------------------------------------

void TDeviceForm::FormCreate() {
  Program().ComStep = 0;
  Program().TransferState = TTransferState::Idle;
  SetRecordDefaults();
  // The online help and the website have no pages behind them.
  MenuItem15->setVisible(false);
  MenuItem16->setVisible(false);
  MenuItem20->setVisible(false);
  MenuItem13->setVisible(HasSimulation());
  if (!SupportsFahrenheit()) {
    Program().TempUnit = 0;
    MenuItem17->setVisible(false);
    MenuItem18->setVisible(false);
    MenuItem19->setVisible(false);
  }
  UpdateCaption();
  MenuItem18->setChecked(Program().TempUnit == 0);
  MenuItem19->setChecked(Program().TempUnit == 1);
  startupTimer->start();
  if (SensorComboBox) {
    ComboItemHint = new TComboItemHint(nullptr);
    SensorComboBox->view()->viewport()->setMouseTracking(true);
    SensorComboBox->view()->viewport()->installEventFilter(this);
    if (auto* dd = qobject_cast<TDropDownComboBox*>(SensorComboBox)) {
      connect(dd, &TDropDownComboBox::DropDown, this, &TDeviceForm::onSensorListOpened);
      connect(dd, &TDropDownComboBox::CloseUp, this, &TDeviceForm::onSensorListClosed);
    }
  }
}

void TDeviceForm::onStartupTick() {
  startupTimer->stop();  // runs once, also when called before the tick
  LoadTerminalPictures();
  ApplyLanguage();
  StartupSelect();
  if (session_.HasPort()) {
    session_.OpenPort(kSlaveAddress, true);
    InstallResponseHandler();
  }
  PresetDefaultRange();
  if (Program().OpenFromFile) {
    Program().OpenFromFile = false;
    LoadDatasetFile(services_.DatasetSaveDialog().FileName);
    ShowRecord();
  }
  UpdateViews();
  Program().FileModified = false;
  Program().DeviceModified = false;
  UpdateCaption();
}

bool TDeviceForm::FormCloseQuery() {
  if (!QuerySaveFile()) return false;
  session_.SetResponseHandler(nullptr);
  return true;
}

void TDeviceForm::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  startupTimer->stop();
  event->accept();
  done(QDialog::Rejected);
}

void TDeviceForm::reject() {}

void TDeviceForm::backToDeviceSelection() { close(); }

// --- Caption and prompts -----------------------------------------------------

void TDeviceForm::UpdateCaption() {
  QString caption = "VESTRIN :: " + Program().DeviceTable[row_].Name;
  if (!Program().CurrentFile.isEmpty()) {
    caption += " - " + QFileInfo(Program().CurrentFile).fileName();
    if (Program().FileModified) caption += " *";
  } else if (!Program().OemCompany.isEmpty()) {
    caption += " :: " + Program().OemCompany;
  }
  setWindowTitle(caption);
}

namespace {

int AskQuestion(IWindowServices& services, FrameText question, const char* picture) {
  TDialogRequest q;
  q.Text = FrameString(question);
  q.YesCaption = FrameString(FrameText::Yes);
  q.NoCaption = FrameString(FrameText::No);
  q.CancelCaption = FrameString(FrameText::Cancel);
  q.DefaultResult = TDialogForm::kYes;
  q.Width = 390;
  q.Picture = picture;
  return services.Ask(q);
}

}  // namespace

bool TDeviceForm::QuerySaveFile() {
  if (!Program().FileModified) return true;
  const int answer = AskQuestion(services_, FrameText::AskSaveFile, "IDB_SAVE_BIG");
  if (answer == TDialogForm::kYes) saveDatasetFile(MenuItem5);
  return answer != TDialogForm::kCancel;
}

bool TDeviceForm::QuerySendToDevice() {
  if (!Program().DeviceModified) return true;
  const int answer = AskQuestion(services_, FrameText::AskSendToDevice, "IDB_SAVEDEV_BIG");
  if (answer == TDialogForm::kYes) writeToDevice();
  return answer != TDialogForm::kCancel;
}

// --- Texts, units, tag -------------------------------------------------------

void TDeviceForm::ApplyCommonTexts() {
  FrameStrings().Translate(Program().Language);
  Strings().Translate(Program().Language);
  const TDeviceRow& row = Program().DeviceTable[row_];
  Label1->setText(DeviceDescription(row, Program().Language) + " " + row.Name);
  MessstelleLabel->setText(FrameString(FrameText::MeasuringPoint));
  MenuItem1->setTitle(FrameString(FrameText::File));
  MenuItem3->setText(FrameString(FrameText::Open));
  MenuItem4->setText(FrameString(FrameText::Save));
  MenuItem5->setText(FrameString(FrameText::SaveAs));
  MenuItem7->setText(FrameString(FrameText::ExportPdf));
  MenuItem8->setText(FrameString(FrameText::Print));
  MenuItem2->setText(FrameString(FrameText::BackToSelection));
  MenuGeraet->setTitle(FrameString(FrameText::Device));
  MenuDeviceLoad->setText(FrameString(FrameText::LoadFromDevice));
  MenuDeviceSave->setText(FrameString(FrameText::SaveInDevice));
  MenuDeviceDiag->setText(FrameString(FrameText::Diagnosis));
  MenuItem13->setText(FrameString(FrameText::Simulation));
  MenuItem10->setTitle(FrameString(FrameText::Settings));
  MenuItem11->setText(FrameString(FrameText::German));
  MenuItem12->setText(FrameString(FrameText::English));
  MenuItem14->setTitle(FrameString(FrameText::Help));
  MenuItem15->setText(FrameString(FrameText::HelpTopics));
  MenuItem16->setText(FrameString(FrameText::ToWebsite));
  MenuItem21->setText(FrameString(FrameText::About) + " " + kProgramTitle + " ...");
  LoadButton->setText(FrameString(FrameText::OpenFile));
  SaveButton->setText(FrameString(FrameText::SaveDataset));
  GetButton->setText(FrameString(FrameText::LoadFromDevice));
  PutButton->setText(FrameString(FrameText::SaveInDevice));
  for (QAbstractButton* b : {LoadButton, SaveButton, GetButton, PutButton}) FitButtonText(b);
  FitLabel(MessstelleLabel, EditMessStelle->x() - MessstelleLabel->x() - 4);
}

float TDeviceForm::ToDisplayTemp(float celsius) const {
  return static_cast<float>(::ToDisplayTemp(celsius, Program().TempUnit));
}
float TDeviceForm::FromDisplayTemp(float shown) const {
  return static_cast<float>(::FromDisplayTemp(shown, Program().TempUnit));
}
float TDeviceForm::ToDisplaySpan(float span) const {
  return static_cast<float>(::ToDisplaySpan(span, Program().TempUnit));
}
QString TDeviceForm::TempUnitText() const {
  return Program().TempUnit == 1 ? QStringLiteral("°F") : QStringLiteral("°C");
}

void TDeviceForm::onTagEdited() {
  SetFixedText(Record().Messstelle, EditMessStelle->text());
}

void TDeviceForm::onLanguageChosen(int tag) {
  services_.ChooseLanguage(tag);
  ApplyLanguage();
}

void TDeviceForm::onTemperatureUnitChosen(QObject* sender) {
  Program().TempUnit = sender == MenuItem19 ? 1 : 0;
  MenuItem18->setChecked(Program().TempUnit == 0);
  MenuItem19->setChecked(Program().TempUnit == 1);
  if (SensorComboBox) SensorComboBox->setFocus();
  SensorChange();
}

// --- Tools, report, help -----------------------------------------------------

void TDeviceForm::InstallResponseHandler() {
  // The handler outlives nothing: a window that is gone ignores late answers.
  session_.SetResponseHandler(
      [self = QPointer<TDeviceForm>(this)](const uint8_t* frame, uint32_t flags, int length) {
        if (self) self->OnDeviceResponse(frame, flags, length);
      });
}

void TDeviceForm::openDiagnosis() {
  services_.ShowDiagnosis(this);
  InstallResponseHandler();
}

void TDeviceForm::openSimulation() {
  services_.ShowSimulation(this);
  InstallResponseHandler();
}

void TDeviceForm::exportPdf() { services_.ExportPdf(this, BuildReportPage()); }
void TDeviceForm::printReport() { services_.Print(this, BuildReportPage()); }

void TDeviceForm::showHelpTopics() {
  services_.ShowHelpTopics();
}
void TDeviceForm::openWebsite() {
  services_.OpenWebsite();
}
void TDeviceForm::showAbout() {
  services_.ShowAbout();
}

// --- Sensor-list hint --------------------------------------------------------

QString TDeviceForm::SensorHint(int) const { return {}; }

void TDeviceForm::onSensorListOpened() {
  if (ComboItemHint) {
    ComboItemHint->HideHint();
    UpdateSensorHint();
  }
}

void TDeviceForm::onSensorListClosed() {
  if (ComboItemHint) ComboItemHint->HideHint();
}

void TDeviceForm::UpdateSensorHint() {
  if (!SensorComboBox) return;
  QWidget* viewport = SensorComboBox->view()->viewport();
  const QPoint global = QCursor::pos();
  UpdateSensorHint(viewport->mapFromGlobal(global), global);
}

void TDeviceForm::UpdateSensorHint(const QPoint& viewportPos, const QPoint& globalPos) {
  if (!SensorComboBox || !ComboItemHint) return;
  if (!SensorComboBox->view()->viewport()->isVisible()) return;
  const QModelIndex index = SensorComboBox->view()->indexAt(viewportPos);
  const QString text = index.isValid() ? index.data().toString() : QString();
  ComboItemHint->Hover(text, index.isValid() ? SensorHint(index.row()) : QString(), globalPos);
}

bool TDeviceForm::eventFilter(QObject* watched, QEvent* event) {
  if (SensorComboBox && watched == SensorComboBox->view()->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      const auto* m = static_cast<QMouseEvent*>(event);
      UpdateSensorHint(m->position().toPoint(), m->globalPosition().toPoint());
    } else if (event->type() == QEvent::Leave && ComboItemHint) {
      ComboItemHint->HideHint();
    }
  }
  return QDialog::eventFilter(watched, event);
}

// --- Dataset files -----------------------------------------------------------

void TDeviceForm::openDatasetFile() {
  if (!QuerySaveFile() || !QuerySendToDevice()) return;
  TFileDialog& openDialog = services_.DatasetOpenDialog();
  TFileDialog& saveDialog = services_.DatasetSaveDialog();
  const QString current = Program().CurrentFile;
  if (!current.isEmpty()) {
    openDialog.InitialDir = QFileInfo(current).absolutePath();
    openDialog.FileName = current;
  } else {
    openDialog.FileName.clear();
  }
  if (!ExecuteOpenDialog(this, openDialog)) return;
  const QString path = openDialog.FileName;
  const bool loaded = LoadDatasetFile(path);
  saveDialog.FileName = path;
  saveDialog.InitialDir = QFileInfo(path).absolutePath();
  UpdateCaption();
  ShowRecord();
  if (loaded) services_.UpdateRecentFiles();
}

void TDeviceForm::saveDatasetFile(QObject* sender) {
  QString path = Program().CurrentFile;
  if (path.isEmpty() || sender == MenuItem5 || sender == SaveButton) {
    TFileDialog& dialog = services_.DatasetSaveDialog();
    if (Program().CurrentFile.isEmpty()) {
      const QString name =
          DefaultDatasetFileName(FixedTextToString(Record().Messstelle),
                                 Program().DeviceTable[row_].Model, QDate::currentDate());
      dialog.FileName = dialog.InitialDir.isEmpty() ? name : QDir(dialog.InitialDir).filePath(name);
    }
    if (!ExecuteSaveDialog(this, dialog)) return;
    path = dialog.FileName;
  }
  const bool deviceModified = Program().DeviceModified;
  Program().DeviceModified = false;
  Program().CurrentFile = path;
  UpdateCaption();

  const std::vector<uint8_t> image = DatasetFileImage();
  if (WriteDatasetBytes(path, image) != TDatasetWriteResult::Ok) {
    // Nothing was saved: the data still differ from the file and the device.
    Program().DeviceModified = deviceModified;
    ShowMessage(this, FrameString(FrameText::FileWriteError), QMessageBox::Warning);
    return;
  }
  Program().FileModified = false;
  services_.DatasetOpenDialog().InitialDir = QFileInfo(path).absolutePath();
  UpdateCaption();
  services_.UpdateRecentFiles();
}

// --- Device read and write ---------------------------------------------------

void TDeviceForm::ResetRecordForRead(TDeviceRecord& record) const {
  ResetDeviceInfoForRead(record);
}

bool TDeviceForm::LoadDatasetFile(const QString& path) {
  std::vector<uint8_t> bytes;
  if (!ReadDatasetBytes(path, &bytes)) {
    ShowMessage(this, FrameString(FrameText::FileReadError), QMessageBox::Warning);
    return false;
  }
  const TDatasetCodec codec = DatasetCodec();
  std::vector<uint8_t> payload;
  switch (CheckDataset(bytes, ModelCodeLo(), ModelCodeHi(), codec.PayloadSize, &payload)) {
    case TDatasetError::None:
      break;
    case TDatasetError::WrongModel:
      Record().MatchState = 0;
      ShowMessage(this, FrameString(FrameText::FileOfAnotherModel), QMessageBox::Warning);
      return false;
    case TDatasetError::Version:
      ShowMessage(this, FrameString(FrameText::FileVersionUnsupported), QMessageBox::Warning);
      return false;
    case TDatasetError::ReadFailed:
      ShowMessage(this, FrameString(FrameText::FileReadError), QMessageBox::Warning);
      return false;
    case TDatasetError::Corrupt:
      ShowMessage(this, FrameString(FrameText::FileCorrupt), QMessageBox::Warning);
      return false;
  }
  Record().MatchState = 1;
  codec.Apply(payload, Record());
  Program().FileModified = false;
  Program().CurrentFile = path;
  UpdateCaption();
  return true;
}

std::vector<uint8_t> TDeviceForm::DatasetFileImage() const {
  // A file written by this window always carries this window's model code,
  // even when the record still holds the identification of a failed read
  // (255) or of a device of another model: otherwise no window could open it.
  TDeviceRecord r = Record();
  r.CodeLo = ModelCodeLo();
  r.CodeHi = ModelCodeHi();
  return FrameDataset(DatasetCodec().Encode(r));
}

const TModelDescriptor& TDeviceForm::Model() const { return *ModelForRow(row_); }
QString TDeviceForm::HelpFolder() const { return QString::fromLatin1(Model().HelpFolder); }
bool TDeviceForm::SupportsFahrenheit() const { return Model().Offers.Fahrenheit; }
bool TDeviceForm::HasSimulation() const { return Model().Offers.Simulation; }
uint8_t TDeviceForm::ModelCodeLo() const { return Model().CodeLo; }
uint8_t TDeviceForm::ModelCodeHi() const { return Model().CodeHi; }

bool TDeviceForm::Send(const TTransferStep& step) {
  Program().ComStep = step.Step;
  const std::vector<uint8_t>& data = step.Request.Data;
  return session_.SendRequest(step.Request.Function, data.data(), static_cast<int>(data.size()));
}

void TDeviceForm::readFromDevice() {
  if (!QuerySaveFile()) return;
  TPopupForm* popup = services_.Popup();
  if (!popup) return;
  popup->Begin(FrameString(FrameText::ReadingDevice), false);
  if (!session_.HasPort()) return;  // the popup runs out and reports it

  // The read fills a working copy: a device that stops answering part way
  // leaves the window's data as they were.
  readRecord_ = Record();
  ResetRecordForRead(readRecord_);
  Record().MatchState = 1;
  if (!services_.CheckDevicePresent()) {
    popup->Fail(TransferFailure::NoCommunication);
    return;
  }
  const TDeviceIdent& id = Program().DeviceIdent;
  readRecord_.CodeLo = id.CodeLo;
  readRecord_.CodeHi = id.CodeHi;
  readRecord_.ExtHi = id.ExtHi;
  readRecord_.ExtLo = id.ExtLo;
  readRecord_.Firmware = id.Firmware;
  if (id.CodeLo != ModelCodeLo() || id.CodeHi != ModelCodeHi()) {
    Record().MatchState = (id.CodeHi & 0x80) ? 2 : 0;
    popup->Fail(TransferFailureFromMatchState(Record().MatchState));
    return;
  }
  readRecord_.MatchState = 1;
  Program().TransferState = TTransferState::Running;
  Send(TransferSteps().FirstRead());
}

void TDeviceForm::OnDeviceResponse(const uint8_t* frame, uint32_t flags, int length) {
  const int32_t step = Program().ComStep;
  const TTransferSteps& steps = TransferSteps();
  TTransferContext context;
  context.Flags = flags;
  context.PcMode = Program().DeviceIdent.PcMode == 1;
  context.TimeStamp = ProgTimeStamp(QDateTime::currentDateTime());
  TDeviceRecord& record = steps.IsReadStep(step) ? readRecord_ : writeRecord_;
  const TStepAction a = steps.HandleAnswer(step, frame, length, context, record);
  if (a.Next)
    Send({a.NextStep, *a.Next});
  else if (a.ReadFinished)
    CommitRead();
  else if (a.WriteFinished)
    FinishWrite();
  else if (a.Failed)
    FailTransfer(step);
  else
    Program().ComStep = 0;
}

void TDeviceForm::CommitRead() {
  Program().ComStep = 0;
  Record() = readRecord_;
  Program().TransferState = TTransferState::ReadFinished;
  Program().DeviceModified = false;
  if (TPopupForm* popup = services_.Popup()) popup->Succeed();
  UpdateViews();
  // Shown once the master has finished with this answer: filling the lists
  // raises change handlers that must not run inside the completion handler.
  QMetaObject::invokeMethod(this, &TDeviceForm::ShowReadRecord, Qt::QueuedConnection);
}

void TDeviceForm::ShowReadRecord() {
  if (Program().TransferState != TTransferState::ReadFinished) return;
  ShowRecord();
  Program().TransferState = TTransferState::Idle;
  emit TransferFinished(true);
}

void TDeviceForm::FinishWrite() {
  Program().ComStep = 0;
  Program().TransferState = TTransferState::Idle;
  if (TPopupForm* popup = services_.Popup()) popup->Succeed();
  emit TransferFinished(true);
}

bool TDeviceForm::ReportChainStop(int32_t) { return false; }

void TDeviceForm::FailTransfer(int32_t step) {
  Program().ComStep = 0;
  Program().TransferState = TTransferState::Idle;
  if (!ReportChainStop(step)) {
    if (TPopupForm* popup = services_.Popup())
      popup->Fail(TransferFailureFromMatchState(Record().MatchState));
  }
  emit TransferFinished(false);
}

void TDeviceForm::writeToDevice() {
  TPopupForm* popup = services_.Popup();
  if (!popup) return;
  // A write reports a failure with the status the record holds (the last
  // read's or file's), as it always did; only a read sets it afresh.
  const TransferFailure failure = TransferFailureFromMatchState(Record().MatchState);
  // The popup offers "Starten" and "Abbrechen" and waits for the user's
  // choice, unless the model writes at once.
  const TWriteRules rules = Model().Write;
  if (!popup->Begin(FrameString(FrameText::WritingDevice), rules.AskToStart, failure)) return;

  if (!services_.CheckDevicePresent()) {
    popup->Fail(failure);
    return;
  }
  const TDeviceIdent& id = Program().DeviceIdent;
  if (id.CodeLo != ModelCodeLo() || id.CodeHi != ModelCodeHi()) {
    popup->Fail(failure);
    return;
  }
  if (rules.WarnUnlessPcMode && id.PcMode != 1) {
    popup->Pause();
    ShowMessage(this, FrameString(FrameText::SwitchesNotInPcMode), QMessageBox::Warning);
    popup->Resume();
  }
  Program().TransferState = TTransferState::Running;
  popup->SlowDown();
  // The chain sends what the window held when the write started, even if a
  // file is opened or a value changed while the answers come in.
  writeRecord_ = Record();
  Send(TransferSteps().FirstWrite(writeRecord_));
}

TProgramState& TDeviceForm::Program() const { return session_.Program(); }
TDeviceRecord& TDeviceForm::Record() const { return session_.Record(); }
