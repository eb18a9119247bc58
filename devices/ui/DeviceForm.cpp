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
#include "CoreForm.h"
#include "DatasetFile.h"
#include "DeviceStamp.h"
#include "DialogForm.h"
#include "FileDialogs.h"
#include "FrameStrings.h"
#include "Forms.h"
#include "MenuIcons.h"
#include "Messages.h"
#include "ModbusForm.h"
#include "PopupForm.h"
#include "ProgramState.h"
#include "RecordHelpers.h"
#include "Report.h"
#include "ResourceUnit.h"
#include "Temperature.h"
#include "TextFit.h"
#include "Tools.h"

TDeviceForm::TDeviceForm(int row, QWidget* parent) : QDialog(parent), row_(row) {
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
  State().ComStep = 0;
  State().TransferState = TTransferState::Idle;
  SetRecordDefaults();
  // The online help and the website have no pages behind them.
  MenuItem15->setVisible(false);
  MenuItem16->setVisible(false);
  MenuItem20->setVisible(false);
  MenuItem13->setVisible(HasSimulation());
  if (!SupportsFahrenheit()) {
    State().TempUnit = 0;
    MenuItem17->setVisible(false);
    MenuItem18->setVisible(false);
    MenuItem19->setVisible(false);
  }
  UpdateCaption();
  MenuItem18->setChecked(State().TempUnit == 0);
  MenuItem19->setChecked(State().TempUnit == 1);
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
  TModbusForm* modbus = Forms().ModbusForm;
  if (modbus && modbus->PortName != "-") {
    modbus->OpenPort(kSlaveAddress, true);
    InstallResponseHandler();
  }
  PresetDefaultRange();
  if (State().OpenFromFile) {
    State().OpenFromFile = false;
    if (Forms().CoreForm) LoadDatasetFile(Forms().CoreForm->SaveDialog1.FileName);
    ShowRecord();
  }
  UpdateViews();
  State().FileModified = false;
  State().DeviceModified = false;
  UpdateCaption();
}

bool TDeviceForm::FormCloseQuery() {
  if (!QuerySaveFile()) return false;
  if (Forms().ModbusForm) Forms().ModbusForm->SetResponseHandler(nullptr);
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
  QString caption = "VESTRIN :: " + State().DeviceTable[row_].Name;
  if (!State().CurrentFile.isEmpty()) {
    caption += " - " + QFileInfo(State().CurrentFile).fileName();
    if (State().FileModified) caption += " *";
  } else if (!State().OemCompany.isEmpty()) {
    caption += " :: " + State().OemCompany;
  }
  setWindowTitle(caption);
}

namespace {

int AskQuestion(FrameText question, const char* picture) {
  TDialogRequest q;
  q.Text = FrameString(question);
  q.YesCaption = FrameString(FrameText::Yes);
  q.NoCaption = FrameString(FrameText::No);
  q.CancelCaption = FrameString(FrameText::Cancel);
  q.DefaultResult = TDialogForm::kYes;
  q.Width = 390;
  q.Picture = picture;
  return Forms().DialogForm ? Forms().DialogForm->Ask(q) : TDialogForm::kNo;
}

}  // namespace

bool TDeviceForm::QuerySaveFile() {
  if (!State().FileModified) return true;
  const int answer = AskQuestion(FrameText::AskSaveFile, "IDB_SAVE_BIG");
  if (answer == TDialogForm::kYes) saveDatasetFile(MenuItem5);
  return answer != TDialogForm::kCancel;
}

bool TDeviceForm::QuerySendToDevice() {
  if (!State().DeviceModified) return true;
  const int answer = AskQuestion(FrameText::AskSendToDevice, "IDB_SAVEDEV_BIG");
  if (answer == TDialogForm::kYes) writeToDevice();
  return answer != TDialogForm::kCancel;
}

// --- Texts, units, tag -------------------------------------------------------

void TDeviceForm::ApplyCommonTexts() {
  FrameStrings().Translate(State().Language);
  Strings().Translate(State().Language);
  const TDeviceRow& row = State().DeviceTable[row_];
  Label1->setText(DeviceDescription(row, State().Language) + " " + row.Name);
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
  return static_cast<float>(::ToDisplayTemp(celsius, State().TempUnit));
}
float TDeviceForm::FromDisplayTemp(float shown) const {
  return static_cast<float>(::FromDisplayTemp(shown, State().TempUnit));
}
float TDeviceForm::ToDisplaySpan(float span) const {
  return static_cast<float>(::ToDisplaySpan(span, State().TempUnit));
}
QString TDeviceForm::TempUnitText() const {
  return State().TempUnit == 1 ? QStringLiteral("°F") : QStringLiteral("°C");
}

void TDeviceForm::onTagEdited() {
  SetFixedText(DeviceRecord().Messstelle, EditMessStelle->text());
}

void TDeviceForm::onLanguageChosen(int tag) {
  if (Forms().CoreForm) Forms().CoreForm->MSpracheClick(tag);
  ApplyLanguage();
}

void TDeviceForm::onTemperatureUnitChosen(QObject* sender) {
  State().TempUnit = sender == MenuItem19 ? 1 : 0;
  MenuItem18->setChecked(State().TempUnit == 0);
  MenuItem19->setChecked(State().TempUnit == 1);
  if (SensorComboBox) SensorComboBox->setFocus();
  SensorChange();
}

// --- Tools, report, help -----------------------------------------------------

void TDeviceForm::InstallResponseHandler() {
  if (!Forms().ModbusForm) return;
  // The handler outlives nothing: a window that is gone ignores late answers.
  Forms().ModbusForm->SetResponseHandler(
      [self = QPointer<TDeviceForm>(this)](const uint8_t* frame, uint32_t flags, int length) {
        if (self) self->OnDeviceResponse(frame, flags, length);
      });
}

void TDeviceForm::openDiagnosis() {
  ShowDiagnosis(this);
  InstallResponseHandler();
}

void TDeviceForm::openSimulation() {
  ShowSimulation(this);
  InstallResponseHandler();
}

void TDeviceForm::exportPdf() { ExportReportPdf(this, BuildReportPage()); }
void TDeviceForm::printReport() { PrintReport(this, BuildReportPage()); }

void TDeviceForm::showHelpTopics() {
  if (Forms().CoreForm) Forms().CoreForm->MHilfeThemenClick();
}
void TDeviceForm::openWebsite() {
  if (Forms().CoreForm) Forms().CoreForm->MZurWebsiteClick();
}
void TDeviceForm::showAbout() {
  if (Forms().CoreForm) Forms().CoreForm->MHilfeAboutClick();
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
  TCoreForm* core = Forms().CoreForm;
  if (!core) return;
  const QString current = State().CurrentFile;
  if (!current.isEmpty()) {
    core->OpenDialog1.InitialDir = QFileInfo(current).absolutePath();
    core->OpenDialog1.FileName = current;
  } else {
    core->OpenDialog1.FileName.clear();
  }
  if (!ExecuteOpenDialog(this, core->OpenDialog1)) return;
  const QString path = core->OpenDialog1.FileName;
  const bool loaded = LoadDatasetFile(path);
  core->SaveDialog1.FileName = path;
  core->SaveDialog1.InitialDir = QFileInfo(path).absolutePath();
  UpdateCaption();
  ShowRecord();
  if (loaded) core->UpdateRecentFiles();
}

void TDeviceForm::saveDatasetFile(QObject* sender) {
  TCoreForm* core = Forms().CoreForm;
  if (!core) return;
  QString path = State().CurrentFile;
  if (path.isEmpty() || sender == MenuItem5 || sender == SaveButton) {
    TFileDialog& dialog = core->SaveDialog1;
    if (State().CurrentFile.isEmpty()) {
      const QString name =
          DefaultDatasetFileName(FixedTextToString(DeviceRecord().Messstelle),
                                 State().DeviceTable[row_].Model, QDate::currentDate());
      dialog.FileName = dialog.InitialDir.isEmpty() ? name : QDir(dialog.InitialDir).filePath(name);
    }
    if (!ExecuteSaveDialog(this, dialog)) return;
    path = dialog.FileName;
  }
  const bool deviceModified = State().DeviceModified;
  State().DeviceModified = false;
  State().CurrentFile = path;
  UpdateCaption();

  const std::vector<uint8_t> image = DatasetFileImage();
  if (WriteDatasetBytes(path, image) != TDatasetWriteResult::Ok) {
    // Nothing was saved: the data still differ from the file and the device.
    State().DeviceModified = deviceModified;
    ShowMessage(this, FrameString(FrameText::FileWriteError), QMessageBox::Warning);
    return;
  }
  State().FileModified = false;
  core->OpenDialog1.InitialDir = QFileInfo(path).absolutePath();
  UpdateCaption();
  core->UpdateRecentFiles();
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
      DeviceRecord().MatchState = 0;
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
  DeviceRecord().MatchState = 1;
  codec.Apply(payload, DeviceRecord());
  State().FileModified = false;
  State().CurrentFile = path;
  UpdateCaption();
  return true;
}

std::vector<uint8_t> TDeviceForm::DatasetFileImage() const {
  // A file written by this window always carries this window's model code,
  // even when the record still holds the identification of a failed read
  // (255) or of a device of another model: otherwise no window could open it.
  TDeviceRecord r = DeviceRecord();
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
  State().ComStep = step.Step;
  TModbusForm* modbus = Forms().ModbusForm;
  const std::vector<uint8_t>& data = step.Request.Data;
  return modbus &&
         modbus->SendRequest(step.Request.Function, data.data(), static_cast<int>(data.size()));
}

void TDeviceForm::readFromDevice() {
  if (!QuerySaveFile()) return;
  TPopupForm* popup = Forms().PopupForm;
  TModbusForm* modbus = Forms().ModbusForm;
  if (!popup || !modbus) return;
  popup->Begin(FrameString(FrameText::ReadingDevice), false);
  if (modbus->PortName == "-") return;  // the popup runs out and reports it

  // The read fills a working copy: a device that stops answering part way
  // leaves the window's data as they were.
  readRecord_ = DeviceRecord();
  ResetRecordForRead(readRecord_);
  DeviceRecord().MatchState = 1;
  if (!Forms().CoreForm || !Forms().CoreForm->CheckDevicePresent()) {
    popup->Fail(TransferFailure::NoCommunication);
    return;
  }
  const TDeviceIdent& id = State().DeviceIdent;
  readRecord_.CodeLo = id.CodeLo;
  readRecord_.CodeHi = id.CodeHi;
  readRecord_.ExtHi = id.ExtHi;
  readRecord_.ExtLo = id.ExtLo;
  readRecord_.Firmware = id.Firmware;
  if (id.CodeLo != ModelCodeLo() || id.CodeHi != ModelCodeHi()) {
    DeviceRecord().MatchState = (id.CodeHi & 0x80) ? 2 : 0;
    popup->Fail(TransferFailureFromMatchState(DeviceRecord().MatchState));
    return;
  }
  readRecord_.MatchState = 1;
  State().TransferState = TTransferState::Running;
  Send(TransferSteps().FirstRead());
}

void TDeviceForm::OnDeviceResponse(const uint8_t* frame, uint32_t flags, int length) {
  const int32_t step = State().ComStep;
  const TTransferSteps& steps = TransferSteps();
  TTransferContext context;
  context.Flags = flags;
  context.PcMode = State().DeviceIdent.PcMode == 1;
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
    FailTransfer();
  else
    State().ComStep = 0;
}

void TDeviceForm::CommitRead() {
  State().ComStep = 0;
  DeviceRecord() = readRecord_;
  State().TransferState = TTransferState::ReadFinished;
  State().DeviceModified = false;
  if (Forms().PopupForm) Forms().PopupForm->Succeed();
  UpdateViews();
  // Shown once the master has finished with this answer: filling the lists
  // raises change handlers that must not run inside the completion handler.
  QMetaObject::invokeMethod(this, &TDeviceForm::ShowReadRecord, Qt::QueuedConnection);
}

void TDeviceForm::ShowReadRecord() {
  if (State().TransferState != TTransferState::ReadFinished) return;
  ShowRecord();
  State().TransferState = TTransferState::Idle;
  emit TransferFinished(true);
}

void TDeviceForm::FinishWrite() {
  State().ComStep = 0;
  State().TransferState = TTransferState::Idle;
  if (Forms().PopupForm) Forms().PopupForm->Succeed();
  emit TransferFinished(true);
}

void TDeviceForm::FailTransfer() {
  State().ComStep = 0;
  State().TransferState = TTransferState::Idle;
  if (Forms().PopupForm)
    Forms().PopupForm->Fail(TransferFailureFromMatchState(DeviceRecord().MatchState));
  emit TransferFinished(false);
}

void TDeviceForm::writeToDevice() {
  TPopupForm* popup = Forms().PopupForm;
  if (!popup) return;
  // A write reports a failure with the status the record holds (the last
  // read's or file's), as it always did; only a read sets it afresh.
  const TransferFailure failure = TransferFailureFromMatchState(DeviceRecord().MatchState);
  // The popup offers "Starten" and "Abbrechen" and waits for the user's
  // choice, unless the model writes at once.
  const TWriteRules rules = Model().Write;
  if (!popup->Begin(FrameString(FrameText::WritingDevice), rules.AskToStart, failure)) return;

  if (!Forms().CoreForm || !Forms().CoreForm->CheckDevicePresent()) {
    popup->Fail(failure);
    return;
  }
  const TDeviceIdent& id = State().DeviceIdent;
  if (id.CodeLo != ModelCodeLo() || id.CodeHi != ModelCodeHi()) {
    popup->Fail(failure);
    return;
  }
  if (rules.WarnUnlessPcMode && id.PcMode != 1) {
    popup->Pause();
    ShowMessage(this, FrameString(FrameText::SwitchesNotInPcMode), QMessageBox::Warning);
    popup->Resume();
  }
  State().TransferState = TTransferState::Running;
  popup->SlowDown();
  // The chain sends what the window held when the write started, even if a
  // file is opened or a value changed while the answers come in.
  writeRecord_ = DeviceRecord();
  Send(TransferSteps().FirstWrite(writeRecord_));
}
