#include "DeviceForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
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
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "ComboItemHint.h"
#include "ControlTips.h"
#include "DatasetFile.h"
#include "DeviceComparisonForm.h"
#include "DeviceSession.h"
#include "DeviceStamp.h"
#include "DialogForm.h"
#include "FileDialogs.h"
#include "FrameStrings.h"
#include "Help.h"
#include "LanguageTags.h"
#include "LinkStrings.h"
#include "MenuIcons.h"
#include "Messages.h"
#include "PicturePainter.h"
#include "PopupForm.h"
#include "ProgramState.h"
#include "RecordHelpers.h"
#include "RegisterHelpers.h"
#include "Report.h"
#include "ResourceUnit.h"
#include "Temperature.h"
#include "TerminalPictures.h"
#include "TerminalStrings.h"
#include "TextFit.h"
#include "TransferSession.h"
#include "WindowServices.h"
#include "WriteCheck.h"

TDeviceForm::TDeviceForm(int row, TDeviceSession& session, IWindowServices& services,
                         QWidget* parent)
    : QDialog(parent),
      row_(row),
      data_(*ModelDataForRow(row)),
      steps_(data_.MakeSteps()),
      session_(session),
      services_(services) {
  // The chains run in a transfer session of the window's, over the master
  // the whole program shares.
  transfer_ = new TTransferSession(session.Master(), this);
  transfer_->SetProgramState(session.Program());
  connect(transfer_, &TTransferSession::Finished, this, &TDeviceForm::onTransferSessionFinished);
  connect(transfer_, &TTransferSession::StepAnswered, this, [this] {
    if (TPopupForm* popup = services_.Popup()) popup->StepAnswered();
  });
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  CreateMenu();
  layout->setMenuBar(mainMenu);
  client = new QWidget(this);
  client->setObjectName("Client");
  client->setFixedSize(kClientWidth, kClientHeight);
  layout->addWidget(client);
  // The window grows by the status line's height; the client area stays.
  statusLine = new QStatusBar(this);
  statusLine->setObjectName("StatusLine");
  statusLine->setSizeGripEnabled(false);
  originLabel = new QLabel(statusLine);
  originLabel->setObjectName("OriginLabel");
  statusLine->addWidget(originLabel, 1);
  layout->addWidget(statusLine);

  titleLabel = new QLabel(client);
  titleLabel->setObjectName("Label1");
  tagLabel = new QLabel("Messstellennummer", client);
  tagLabel->setObjectName("MessstelleLabel");
  tagEdit = new QLineEdit(client);
  tagEdit->setObjectName("EditMessStelle");
  tagEdit->setMaxLength(16);
  connect(tagEdit, &QLineEdit::textEdited, this, [this] { onTagEdited(); });
  CreateButtons();

  // Below everything else, where no model places a control, and loud enough
  // not to be overlooked next to the values the window shows.
  simulationWarning = new QLabel(FrameString(FrameText::SimulationActive), client);
  simulationWarning->setObjectName("SimulationActiveLabel");
  simulationWarning->setGeometry(0, kClientHeight - 17, kClientWidth, 17);
  simulationWarning->setAlignment(Qt::AlignCenter);
  simulationWarning->setStyleSheet(
      QStringLiteral("QLabel { background: #c00000; color: white; font-weight: bold; }"));
  simulationWarning->hide();

  startupTimer = new QTimer(this);
  startupTimer->setObjectName("DevTimer");
  startupTimer->setSingleShot(true);
  startupTimer->setInterval(kStartupMs);
  connect(startupTimer, &QTimer::timeout, this, &TDeviceForm::onStartupTick);
  connect(this, &TDeviceForm::TransferFinished, this, &TDeviceForm::onTransferFinished);
}

TDeviceForm::~TDeviceForm() {
  // The popup lives for the whole run; it must not go down with this window.
  // Its last signals must not reach this half-destroyed window.
  if (TPopupForm* popup = services_.Popup()) {
    popup->disconnect(this);
    popup->Disown(this);
  }
  // The controls outlive this part of the window by a moment; closing the
  // sensor list then must not reach handlers that are gone.
  if (sensorList) {
    sensorList->disconnect(this);
    sensorList->view()->viewport()->removeEventFilter(this);
  }
  delete sensorHint;  // a top-level hint window of its own
}

void TDeviceForm::CreateMenu() {
  mainMenu = new QMenuBar(this);
  mainMenu->setObjectName("MainMenu1");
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

  fileMenu = mainMenu->addMenu("Datei");
  fileMenu->setObjectName("MenuItem1");
  openAction = action(fileMenu, "MenuItem3", "Datei öffnen ...", kIconOpen);
  openAction->setShortcut(QKeySequence("Ctrl+O"));
  saveAction = action(fileMenu, "MenuItem4", "Speichern", kIconSave);
  saveAction->setShortcut(QKeySequence("Ctrl+S"));
  saveAsAction = action(fileMenu, "MenuItem5", "Speichern unter ...", kIconSaveAs);
  exportSeparator = separator(fileMenu, "MenuItem6");
  exportPdfAction = action(fileMenu, "MenuItem7", "Export als PDF", kIconPdf);
  printAction = action(fileMenu, "MenuItem8", "Drucken ...", kIconPrint);
  printAction->setShortcut(QKeySequence("Ctrl+P"));
  backSeparator = separator(fileMenu, "MenuItem9");
  backToSelectionAction = action(fileMenu, "MenuItem2", "Zurück zur Geräteauswahl", 0);

  deviceMenu = mainMenu->addMenu("Gerät");
  deviceMenu->setObjectName("MenuGeraet");
  loadFromDeviceAction =
      action(deviceMenu, "MenuDeviceLoad", "Aus dem Gerät laden", kIconLoadFromDevice);
  saveInDeviceAction =
      action(deviceMenu, "MenuDeviceSave", "Im Gerät speichern", kIconSaveToDevice);
  compareAction = action(deviceMenu, "MenuDeviceCompare", "Mit Gerät vergleichen ...", 0);
  toolsSeparator = separator(deviceMenu, "MenuItem23");
  diagnosisAction = action(deviceMenu, "MenuDeviceDiag", "Diagnose ...", kIconDiagnosis);
  simulationAction = action(deviceMenu, "MenuItem13", "Simulation ...", kIconSimulation);

  settingsMenu = mainMenu->addMenu("Einstellungen");
  settingsMenu->setObjectName("MenuItem10");
  germanAction = action(settingsMenu, "MenuItem11", "Deutsch", kIconGerman);
  englishAction = action(settingsMenu, "MenuItem12", "English", kIconEnglish);
  frenchAction = action(settingsMenu, "MenuItem22", "Français", kIconFrench);
  // The current language carries a check mark.
  auto* languages = new QActionGroup(this);
  for (QAction* a : {germanAction, englishAction, frenchAction}) {
    a->setCheckable(true);
    languages->addAction(a);
  }
  settingsMenu->addSeparator();
  communicationAction = action(settingsMenu, "MenuCommunication", "Kommunikation ...", 0);
  unitSeparator = separator(settingsMenu, "MenuItem17");
  celsiusAction = action(settingsMenu, "MenuItem18", "°C", 0);
  fahrenheitAction = action(settingsMenu, "MenuItem19", "°F", 0);
  celsiusAction->setCheckable(true);
  fahrenheitAction->setCheckable(true);
  celsiusAction->setChecked(true);

  helpMenu = mainMenu->addMenu("Hilfe");
  helpMenu->setObjectName("MenuItem14");
  helpContentsAction = action(helpMenu, "MenuHelpContents", "Hilfethemen", kIconHelp);
  helpTopicsAction = action(helpMenu, "MenuItem15", "Hilfethemen Online", kIconHelp);
  websiteAction = action(helpMenu, "MenuItem16", "Zur Webseite", kIconWebsite);
  aboutSeparator = separator(helpMenu, "MenuItem20");
  aboutAction = action(helpMenu, "MenuItem21", "Über TALVONEX ...", kIconAbout);

  connect(openAction, &QAction::triggered, this, [this] { openDatasetFile(); });
  connect(saveAction, &QAction::triggered, this, [this] { saveDatasetFile(saveAction); });
  connect(saveAsAction, &QAction::triggered, this, [this] { saveDatasetFile(saveAsAction); });
  connect(exportPdfAction, &QAction::triggered, this, [this] { exportPdf(); });
  connect(printAction, &QAction::triggered, this, [this] { printReport(); });
  connect(backToSelectionAction, &QAction::triggered, this, [this] { backToDeviceSelection(); });
  connect(loadFromDeviceAction, &QAction::triggered, this, [this] { readFromDevice(); });
  connect(saveInDeviceAction, &QAction::triggered, this, [this] { writeToDevice(); });
  connect(compareAction, &QAction::triggered, this, [this] { compareWithDevice(); });
  connect(diagnosisAction, &QAction::triggered, this, [this] { openDiagnosis(); });
  connect(simulationAction, &QAction::triggered, this, [this] { openSimulation(); });
  connect(germanAction, &QAction::triggered, this, [this] { onLanguageChosen(0); });
  connect(englishAction, &QAction::triggered, this, [this] { onLanguageChosen(1); });
  connect(frenchAction, &QAction::triggered, this, [this] { onLanguageChosen(2); });
  connect(celsiusAction, &QAction::triggered, this,
          [this] { onTemperatureUnitChosen(celsiusAction); });
  connect(fahrenheitAction, &QAction::triggered, this,
          [this] { onTemperatureUnitChosen(fahrenheitAction); });
  connect(communicationAction, &QAction::triggered, this,
          [this] { services_.ShowCommunicationSettings(this); });
  connect(helpContentsAction, &QAction::triggered, this,
          [this] { ShowHelp(QStringLiteral("HTML/"), this); });
  connect(helpTopicsAction, &QAction::triggered, this, [this] { showHelpTopics(); });
  connect(websiteAction, &QAction::triggered, this, [this] { openWebsite(); });
  connect(aboutAction, &QAction::triggered, this, [this] { showAbout(); });
}

void TDeviceForm::CreateButtons() {
  auto button = [this](const char* name, const QString& text, int icon) {
    auto* b = new QPushButton(text, client);
    b->setObjectName(name);
    b->setIcon(MenuIcon(icon));
    b->setAutoDefault(false);
    b->setFixedSize(194, 30);
    return b;
  };
  openFileButton = button("LoadButton", "Datei öffnen", kIconOpen);
  saveDatasetButton = button("SaveButton", "Datensatz speichern", kIconSave);
  loadFromDeviceButton = button("GetButton", "Aus dem Gerät laden", kIconLoadFromDevice);
  saveInDeviceButton = button("PutButton", "Im Gerät speichern", kIconSaveToDevice);
  // Where every model window has them, bottom left.
  openFileButton->move(20, 391);
  saveDatasetButton->move(20, 426);
  loadFromDeviceButton->move(228, 391);
  saveInDeviceButton->move(228, 426);
  connect(openFileButton, &QPushButton::clicked, this, [this] { openDatasetFile(); });
  connect(saveDatasetButton, &QPushButton::clicked, this,
          [this] { saveDatasetFile(saveDatasetButton); });
  connect(loadFromDeviceButton, &QPushButton::clicked, this, [this] { readFromDevice(); });
  connect(saveInDeviceButton, &QPushButton::clicked, this, [this] { writeToDevice(); });
  // While a transfer runs (or waits for "Starten") its commands are visibly
  // off: a second click would start a chain into the running one.
  if (TPopupForm* popup = services_.Popup())
    connect(popup, &TPopupForm::OpenChanged, this,
            [this](bool open) { SetTransferCommandsEnabled(!open); });
}

void TDeviceForm::SetTransferCommandsEnabled(bool enabled) {
  for (QPushButton* b : {loadFromDeviceButton, saveInDeviceButton}) b->setEnabled(enabled);
  for (QAction* a : {loadFromDeviceAction, saveInDeviceAction, compareAction})
    a->setEnabled(enabled);
  // The model's own rules (a span the device refuses) apply again.
  if (enabled) UpdateViews();
}

// --- Creation, timer, closing ----------------------------------------------

void TDeviceForm::FormCreate() {
  Program().ComStep = 0;
  Program().TransferState = TTransferState::Idle;
  SetRecordDefaults();
  // The online help and the website have no pages behind them.
  helpTopicsAction->setVisible(false);
  websiteAction->setVisible(false);
  aboutSeparator->setVisible(false);
  simulationAction->setVisible(HasSimulation());
  if (!SupportsFahrenheit()) {
    Program().TempUnit = 0;
    unitSeparator->setVisible(false);
    celsiusAction->setVisible(false);
    fahrenheitAction->setVisible(false);
  }
  UpdateCaption();
  ShowSimulationState();
  celsiusAction->setChecked(Program().TempUnit == 0);
  fahrenheitAction->setChecked(Program().TempUnit == 1);
  startupTimer->start();
  if (sensorList) {
    sensorHint = new TComboItemHint(nullptr);
    sensorList->view()->viewport()->setMouseTracking(true);
    sensorList->view()->viewport()->installEventFilter(this);
    if (auto* dd = qobject_cast<TDropDownComboBox*>(sensorList)) {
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
  bool fileOpened = false;
  if (Program().OpenFromFile) {
    Program().OpenFromFile = false;
    fileOpened = LoadDatasetFile(services_.DatasetSaveDialog().FileName);
    ShowRecord();
  }
  UpdateViews();
  Program().FileModified = false;
  // A file's settings are not known to be in any device.
  Program().DeviceModified = fileOpened;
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

void TDeviceForm::MarkModified() {
  Program().FileModified = true;
  Program().DeviceModified = true;
  UpdateCaption();
  UpdateViews();
}

void TDeviceForm::MarkDeviceModified() { Program().DeviceModified = true; }

TDeviceForm::TModifiedFlagsKept::TModifiedFlagsKept(TDeviceForm& form)
    : form_(form), file_(form.Program().FileModified), device_(form.Program().DeviceModified) {}

TDeviceForm::TModifiedFlagsKept::~TModifiedFlagsKept() {
  form_.Program().FileModified = file_;
  form_.Program().DeviceModified = device_;
  form_.UpdateCaption();
}

void TDeviceForm::ShowSimulationState() {
  simulationWarning->setVisible(Program().SimulationActive);
  simulationWarning->raise();
}

void TDeviceForm::UpdateCaption() {
  QString caption = "VESTRIN :: " + Program().DeviceTable[row_].Name;
  // Data read from a device are not the file's, whatever the file is called.
  if (!Program().CurrentFile.isEmpty() && !showsDeviceRead_) {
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
  if (answer == TDialogForm::kYes && !InputError().isEmpty()) {
    ShowMessage(this, InputError(), QMessageBox::Warning);
    return false;
  }
  if (answer == TDialogForm::kYes) saveDatasetFile(saveAsAction);
  return answer != TDialogForm::kCancel;
}

bool TDeviceForm::QuerySendToDevice() {
  if (!Program().DeviceModified) return true;
  const int answer = AskQuestion(services_, FrameText::AskSendToDevice, "IDB_SAVEDEV_BIG");
  if (answer == TDialogForm::kYes && !InputError().isEmpty()) {
    ShowMessage(this, InputError(), QMessageBox::Warning);
    return false;
  }
  if (answer == TDialogForm::kYes) writeToDevice();
  return answer != TDialogForm::kCancel;
}

// --- Texts, units, tag -------------------------------------------------------

void TDeviceForm::PlaceTitleAndTag(int titleWidth) {
  titleLabel->setGeometry(20, 16, titleWidth, 23);
  QFont title("Arial");
  title.setPixelSize(19);
  titleLabel->setFont(title);
  tagLabel->move(460, 20);
  tagLabel->adjustSize();
  tagEdit->setGeometry(581, 17, 164, 23);
}

void TDeviceForm::ApplyCommonTexts() {
  FrameStrings().Translate(Program().Language);
  Strings().Translate(Program().Language);
  TerminalStrings().Translate(Program().Language);
  ApplyFrameTips(*this, Program().Language);
  const TDeviceRow& row = Program().DeviceTable[row_];
  titleLabel->setText(DeviceDescription(row, Program().Language) + " " + row.Name);
  tagLabel->setText(FrameString(FrameText::MeasuringPoint));
  fileMenu->setTitle(FrameString(FrameText::File));
  openAction->setText(FrameString(FrameText::Open));
  saveAction->setText(FrameString(FrameText::Save));
  saveAsAction->setText(FrameString(FrameText::SaveAs));
  exportPdfAction->setText(FrameString(FrameText::ExportPdf));
  printAction->setText(FrameString(FrameText::Print));
  backToSelectionAction->setText(FrameString(FrameText::BackToSelection));
  deviceMenu->setTitle(FrameString(FrameText::Device));
  loadFromDeviceAction->setText(FrameString(FrameText::LoadFromDevice));
  saveInDeviceAction->setText(FrameString(FrameText::SaveInDevice));
  compareAction->setText(FrameString(FrameText::CompareWithDevice));
  diagnosisAction->setText(FrameString(FrameText::Diagnosis));
  simulationAction->setText(FrameString(FrameText::Simulation));
  settingsMenu->setTitle(FrameString(FrameText::Settings));
  germanAction->setText(FrameString(FrameText::German));
  englishAction->setText(FrameString(FrameText::English));
  helpMenu->setTitle(FrameString(FrameText::Help));
  helpTopicsAction->setText(FrameString(FrameText::HelpTopics));
  HelpStrings().Translate(Program().Language);
  helpContentsAction->setText(HelpStrings()["rshilfethemen"]);
  ModbusStrings().Translate(Program().Language);
  communicationAction->setText(ModbusStrings()["rskommunikation"]);
  const int language = LanguageMenuTag(Program().Language);
  germanAction->setChecked(language == 0);
  englishAction->setChecked(language == 1);
  frenchAction->setChecked(language == 2);
  websiteAction->setText(FrameString(FrameText::ToWebsite));
  aboutAction->setText(FrameString(FrameText::About) + " " + kProgramTitle + " ...");
  openFileButton->setText(FrameString(FrameText::OpenFile));
  saveDatasetButton->setText(FrameString(FrameText::SaveDataset));
  loadFromDeviceButton->setText(FrameString(FrameText::LoadFromDevice));
  saveInDeviceButton->setText(FrameString(FrameText::SaveInDevice));
  simulationWarning->setText(FrameString(FrameText::SimulationActive));
  ShowOrigin();
  for (QAbstractButton* b :
       {openFileButton, saveDatasetButton, loadFromDeviceButton, saveInDeviceButton})
    FitButtonText(b);
  FitLabel(tagLabel, tagEdit->x() - tagLabel->x() - 4);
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
  SetFixedText(Record().Messstelle, tagEdit->text());
  MarkDeviceModified();  // the device keeps a tag of its own
}

void TDeviceForm::onTransferFinished(bool succeeded) {
  // A finished read or write leaves the device holding what the window
  // shows, unless the device runs on its DIP switches and took only the tag.
  if (!succeeded) return;
  if (Model().Write.WarnUnlessPcMode && Program().DeviceIdent.PcMode != 1) return;
  Program().DeviceModified = false;
}

void TDeviceForm::ShowOrigin() {
  QStringList parts;
  switch (origin_) {
    case TOrigin::Defaults:
      break;
    case TOrigin::File:
      parts << FrameString(FrameText::StatusFromFile).arg(QFileInfo(originFile_).fileName());
      break;
    case TOrigin::Device: {
      const QString separator = QStringLiteral(" ");
      if (device_.SerialNo != 0)
        parts << FrameString(FrameText::ReportSerialNumber) + separator +
                     QString::asprintf("%08u", unsigned(device_.SerialNo));
      if (const QString firmware = ReportFirmwareText(row_, device_.Firmware); !firmware.isEmpty())
        parts << FrameString(FrameText::ReportFirmware) + separator + firmware;
      if (!device_.DeviceText.isEmpty())
        parts << FrameString(FrameText::StatusDeviceText).arg(device_.DeviceText);
      parts << FrameString(device_.PcMode ? FrameText::StatusPcMode : FrameText::StatusDipMode);
      break;
    }
  }
  originLabel->setText(parts.join(QStringLiteral("   |   ")));
}

void TDeviceForm::RememberDevice(const TDeviceRecord* read) {
  const TDeviceIdent& id = Program().DeviceIdent;
  if (read) {
    device_.SerialNo = read->SerialNo;
    device_.DeviceText = FixedTextToString(read->DeviceText).trimmed();
  } else if (origin_ != TOrigin::Device) {
    // A write without a read: the identification names no serial number.
    device_.SerialNo = 0;
    device_.DeviceText.clear();
  }
  device_.Firmware = id.Firmware;
  device_.PcMode = id.PcMode == 1;
  origin_ = TOrigin::Device;
  ShowOrigin();
}

void TDeviceForm::onLanguageChosen(int tag) {
  services_.ChooseLanguage(tag);
  // New texts for the same configuration: nothing to save or to write.
  const TModifiedFlagsKept keep(*this);
  ApplyLanguage();
}

void TDeviceForm::onTemperatureUnitChosen(QObject* sender) {
  Program().TempUnit = sender == fahrenheitAction ? 1 : 0;
  celsiusAction->setChecked(Program().TempUnit == 0);
  fahrenheitAction->setChecked(Program().TempUnit == 1);
  if (sensorList) sensorList->setFocus();
  // Another unit only shows the same configuration differently: nothing to
  // save and nothing to write. The sensor change that refills the lists
  // must not mark the data as changed.
  const TModifiedFlagsKept keep(*this);
  SensorChange();
}

// --- Tools, report, help -----------------------------------------------------

void TDeviceForm::InstallResponseHandler() {
  // The handler outlives nothing: a window that is gone ignores late answers.
  // The transfer's chains get their answers through it.
  session_.SetResponseHandler(
      [self = QPointer<TDeviceForm>(this)](const uint8_t* frame, uint32_t flags, int length) {
        if (self) self->transfer_->TakeAnswer(frame, flags, length);
      });
}

void TDeviceForm::openDiagnosis() {
  services_.ShowDiagnosis(this);
  InstallResponseHandler();
}

void TDeviceForm::openSimulation() {
  services_.ShowSimulation(this);
  InstallResponseHandler();
  ShowSimulationState();
}

void TDeviceForm::exportPdf() {
  TReportPage page = BuildReportPage();
  // Named like the dataset file the save dialog proposes: tag, model, date.
  const QString name =
      DefaultDatasetFileName(FixedTextToString(Record().Messstelle),
                             Program().DeviceTable[row_].Model, QDate::currentDate());
  page.FileName = name.left(name.size() - 4) + QStringLiteral(".pdf");
  services_.ExportPdf(this, page);
}
void TDeviceForm::printReport() { services_.Print(this, BuildReportPage()); }

void TDeviceForm::showHelpTopics() { services_.ShowHelpTopics(); }
void TDeviceForm::openWebsite() { services_.OpenWebsite(); }
void TDeviceForm::showAbout() { services_.ShowAbout(); }

// --- Sensor-list hint --------------------------------------------------------

QString TDeviceForm::SensorHint(int) const { return {}; }

void TDeviceForm::onSensorListOpened() {
  if (sensorHint) {
    sensorHint->HideHint();
    UpdateSensorHint();
  }
}

void TDeviceForm::onSensorListClosed() {
  if (sensorHint) sensorHint->HideHint();
}

void TDeviceForm::UpdateSensorHint() {
  if (!sensorList) return;
  QWidget* viewport = sensorList->view()->viewport();
  const QPoint global = QCursor::pos();
  UpdateSensorHint(viewport->mapFromGlobal(global), global);
}

void TDeviceForm::UpdateSensorHint(const QPoint& viewportPos, const QPoint& globalPos) {
  if (!sensorList || !sensorHint) return;
  if (!sensorList->view()->viewport()->isVisible()) return;
  const QModelIndex index = sensorList->view()->indexAt(viewportPos);
  const QString text = index.isValid() ? index.data().toString() : QString();
  sensorHint->Hover(text, index.isValid() ? SensorHint(index.row()) : QString(), globalPos);
}

TReportContext TDeviceForm::ReportContext() const {
  TReportContext context;
  context.Subject = windowTitle();
  context.NotWritten = Program().DeviceModified;
  context.CompanyLine = ReportCompanyLine(Program().OemCompany, Program().OemAddress);
  context.Background = palette().color(QPalette::Window);
  return context;
}

TReportPage TDeviceForm::ReportFrame(bool versionAlways) const {
  return ConfigReportFrame(row_, Record(), Program().Language, ReportContext(), versionAlways);
}

QStringList TDeviceForm::Texts(std::span<const char* const> keys) const {
  QStringList texts;
  for (const char* k : keys) texts << Text(k);
  return texts;
}

QString TDeviceForm::FirmwareText() const { return ReportFirmwareText(row_, Record().Firmware); }

QString TDeviceForm::Text(const char* key) const {
  // The wiring texts every model shares live in their own unit.
  return Strings().Has(key) ? Strings()[key] : TerminalStrings()[key];
}

void TDeviceForm::LoadTerminalBlock(QLabel* highlight, const QString& picture,
                                    const QString& overlay) {
  terminalHighlight_ = highlight;
  const qreal dpr = devicePixelRatioF();
  hoverTerminal_->setPixmap(PicturePixmap(picture, hoverTerminal_->size(), dpr));
  highlight->setPixmap(PicturePixmap(overlay, highlight->size(), dpr));
  highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
  highlight->raise();
  highlight->hide();
}

void TDeviceForm::ShowTerminalHint(std::span<const TTerminalRegion> regions, const QPoint& pos,
                                   bool highlightOverBlock) {
  QLabel* block = hoverTerminal_;
  const TTerminalRegion* r = FindTerminal(regions, pos);
  if (terminalHighlight_ && (r || highlightOverBlock)) terminalHighlight_->show();
  if (r) {
    const QString hint = TerminalHint(*r, Text(r->String));
    if (block->toolTip() != hint) {
      block->setToolTip(hint);
      if (QToolTip::isVisible()) QToolTip::showText(block->mapToGlobal(pos), hint, block);
    }
  } else if (!block->toolTip().isEmpty()) {
    block->setToolTip(QString());
    QToolTip::hideText();
  }
}

void TDeviceForm::HideTerminalHint() {
  if (hoverTerminal_) hoverTerminal_->setToolTip(QString());
  QToolTip::hideText();
  if (terminalHighlight_) terminalHighlight_->hide();
}

void TDeviceForm::RouteHover(QLabel* terminalPicture, QLabel* diagramPicture) {
  hoverTerminal_ = terminalPicture;
  hoverDiagram_ = diagramPicture;
  for (QLabel* picture : {terminalPicture, diagramPicture}) {
    picture->setMouseTracking(true);
    picture->installEventFilter(this);
  }
}

bool TDeviceForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched && (watched == hoverTerminal_ || watched == hoverDiagram_)) {
    const bool terminal = watched == hoverTerminal_;
    if (event->type() == QEvent::MouseMove) {
      const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
      terminal ? onTerminalHover(pos) : onDiagramHover(pos);
    } else if (event->type() == QEvent::Leave) {
      terminal ? onTerminalLeft() : onDiagramLeft();
    }
  }
  if (sensorList && watched == sensorList->view()->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      const auto* m = static_cast<QMouseEvent*>(event);
      UpdateSensorHint(m->position().toPoint(), m->globalPosition().toPoint());
    } else if (event->type() == QEvent::Leave && sensorHint) {
      sensorHint->HideHint();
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
  if (const QString error = InputError(); !error.isEmpty()) {
    ShowMessage(this, error, QMessageBox::Warning);
    return;
  }
  QString path = Program().CurrentFile;
  // Data read from a device are not the file's: "Speichern" asks where they
  // go (proposing the file) instead of quietly writing over a file whose
  // name the caption no longer shows.
  if (path.isEmpty() || showsDeviceRead_ || sender == saveAsAction ||
      sender == saveDatasetButton) {
    TFileDialog& dialog = services_.DatasetSaveDialog();
    if (Program().CurrentFile.isEmpty()) {
      const QString name =
          DefaultDatasetFileName(FixedTextToString(Record().Messstelle),
                                 Program().DeviceTable[row_].Model, QDate::currentDate());
      dialog.FileName = dialog.InitialDir.isEmpty() ? name : QDir(dialog.InitialDir).filePath(name);
    } else if (showsDeviceRead_) {
      dialog.FileName = Program().CurrentFile;
    }
    if (!ExecuteSaveDialog(this, dialog)) return;
    path = dialog.FileName;
  }
  // The file takes the settings, the device does not: DeviceModified stays.
  Program().CurrentFile = path;
  UpdateCaption();

  const std::vector<uint8_t> image = DatasetFileImage();
  if (WriteDatasetBytes(path, image) != TDatasetWriteResult::Ok) {
    // Nothing was saved: the data still differ from the file.
    ShowMessage(this,
                FrameString(FrameText::FileWriteError) + '\n' + QDir::toNativeSeparators(path),
                QMessageBox::Warning);
    return;
  }
  Program().FileModified = false;
  services_.DatasetOpenDialog().InitialDir = QFileInfo(path).absolutePath();
  showsDeviceRead_ = false;
  if (origin_ == TOrigin::File) {
    originFile_ = path;
    ShowOrigin();
  }
  UpdateCaption();
  services_.UpdateRecentFiles();
}

// --- Device read and write ---------------------------------------------------

bool TDeviceForm::LoadDatasetFile(const QString& path) {
  // Which file is meant matters as much as what is wrong with it.
  auto refuse = [&](FrameText text) {
    ShowMessage(this, FrameString(text) + '\n' + QDir::toNativeSeparators(path),
                QMessageBox::Warning);
    return false;
  };
  std::vector<uint8_t> bytes;
  if (!ReadDatasetBytes(path, &bytes)) return refuse(FrameText::FileReadError);
  switch (ApplyDatasetImage(data_, bytes, Record())) {
    case TDatasetError::None:
      break;
    case TDatasetError::WrongModel:
      return refuse(FrameText::FileOfAnotherModel);
    case TDatasetError::Version:
      return refuse(FrameText::FileVersionUnsupported);
    case TDatasetError::ReadFailed:
      return refuse(FrameText::FileReadError);
    case TDatasetError::Corrupt:
      return refuse(FrameText::FileCorrupt);
  }
  Program().FileModified = false;
  // The file's settings are not known to be in the device.
  Program().DeviceModified = true;
  Program().CurrentFile = path;
  showsDeviceRead_ = false;
  origin_ = TOrigin::File;
  originFile_ = path;
  ShowOrigin();
  UpdateCaption();
  return true;
}

std::vector<uint8_t> TDeviceForm::DatasetFileImage() const {
  return DatasetImage(data_, Record());
}

const TModelDescriptor& TDeviceForm::Model() const { return *ModelForRow(row_); }
QString TDeviceForm::HelpFolder() const { return QString::fromLatin1(Model().HelpFolder); }
bool TDeviceForm::SupportsFahrenheit() const { return Model().Offers.Fahrenheit; }
bool TDeviceForm::HasSimulation() const { return Model().Offers.Simulation; }
uint8_t TDeviceForm::ModelCodeLo() const { return Model().CodeLo; }
uint8_t TDeviceForm::ModelCodeHi() const { return Model().CodeHi; }

void TDeviceForm::readFromDevice() {
  TPopupForm* popup = services_.Popup();
  if (!popup || popup->IsOpen()) return;
  if (!QuerySaveFile()) return;
  popup->Begin(FrameString(FrameText::ReadingDevice), false, TransferFailure::NoCommunication,
               this);
  if (!session_.HasPort()) return;  // the popup runs out and reports it
  StartRead(TTransferPurpose::Show);
}

void TDeviceForm::compareWithDevice() {
  TPopupForm* popup = services_.Popup();
  if (!popup || popup->IsOpen()) return;
  // Nothing of the window changes, so there is nothing to save first.
  popup->Begin(FrameString(FrameText::ReadingDevice), false, TransferFailure::NoCommunication,
               this);
  if (!session_.HasPort()) return;  // the popup runs out and reports it
  StartRead(TTransferPurpose::Compare);
}

void TDeviceForm::StartRead(TTransferPurpose purpose) {
  TPopupForm* popup = services_.Popup();
  // The read fills the transfer's working copy, which starts as the window's
  // record: a device that stops answering part way leaves the window's data
  // as they were. Only a read for the window tells the window's record
  // which device it met.
  const bool forWindow = purpose == TTransferPurpose::Show;
  const TDeviceRecord start = Record();
  if (forWindow) Record().MatchState = TMatchState::Matches;
  if (!services_.CheckDevicePresent()) {
    popup->Fail(TransferFailure::NoCommunication);
    return;
  }
  const TDeviceIdent& id = Program().DeviceIdent;
  if (id.CodeLo != ModelCodeLo() || id.CodeHi != ModelCodeHi()) {
    const TMatchState met =
        (id.CodeHi & 0x80) ? TMatchState::SpecialDevice : TMatchState::OtherModel;
    if (forWindow) Record().MatchState = met;
    popup->Fail(TransferFailureFromMatchState(met));
    return;
  }
  purpose_ = purpose;
  Program().TransferState = TTransferState::Running;
  transfer_->RunRead(row_, id, start);
}

void TDeviceForm::onTransferSessionFinished(bool succeeded) {
  if (!succeeded) {
    FailTransfer(transfer_->Result().StoppedStep);
    return;
  }
  switch (purpose_) {
    case TTransferPurpose::Show:
      CommitRead();
      break;
    case TTransferPurpose::Compare:
      FinishComparison();
      break;
    case TTransferPurpose::Write:
      if (transfer_->Verified())
        FinishVerifyingRead();
      else
        FinishWrite();
      break;
  }
}

void TDeviceForm::CommitRead() {
  Record() = transfer_->ReadRecord();
  Program().TransferState = TTransferState::ReadFinished;
  Program().DeviceModified = false;
  showsDeviceRead_ = true;
  RememberDevice(&transfer_->ReadRecord());
  UpdateCaption();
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
  Program().TransferState = TTransferState::Idle;
  RememberDevice(nullptr);
  if (TPopupForm* popup = services_.Popup()) popup->Succeed();
  emit TransferFinished(true);
}

void TDeviceForm::FinishVerifyingRead() {
  Program().TransferState = TTransferState::Idle;
  const std::vector<TFieldMismatch>& untaken = transfer_->Verify().Differences;
  TPopupForm* popup = services_.Popup();
  if (untaken.empty()) {
    RememberDevice(&transfer_->ReadRecord());
    if (popup) popup->Succeed();
    emit TransferFinished(true);
    return;
  }
  // The device holds something else than the window: it stays "modified".
  if (popup)
    popup->Fail(FrameString(FrameText::NotTakenByDevice)
                    .arg(MismatchLabels(untaken).join(QStringLiteral(", "))));
  emit TransferFinished(false);
}

void TDeviceForm::FinishComparison() {
  Program().TransferState = TTransferState::Idle;
  if (TPopupForm* popup = services_.Popup()) popup->Succeed();
  const std::vector<TFieldMismatch> differences = DeviceDifferences(
      row_, Record(), transfer_->ReadRecord(), Program().Language, Program().TempUnit);
  // Opened once the master has finished with this answer.
  QMetaObject::invokeMethod(
      this,
      [this, differences] {
        auto* dialog = new TDeviceComparisonForm(differences, this);
        dialog->open();
        emit DeviceCompared(dialog, static_cast<int>(differences.size()));
      },
      Qt::QueuedConnection);
}

bool TDeviceForm::ReportChainStop(int32_t) { return false; }

void TDeviceForm::FailTransfer(int32_t step) {
  // An answer no step of the chain expects ends it without a word: the
  // popup runs out and reports it, as it does for a silent device.
  if (step == 0) return;
  Program().TransferState = TTransferState::Idle;
  if (!ReportChainStop(step)) {
    if (TPopupForm* popup = services_.Popup())
      popup->Fail(TransferFailureFromMatchState(Record().MatchState));
  }
  emit TransferFinished(false);
}

void TDeviceForm::writeToDevice() {
  TPopupForm* popup = services_.Popup();
  if (!popup || popup->IsOpen()) return;
  // A field holding text where a number belongs is never sent as a number.
  if (const QString error = InputError(); !error.isEmpty()) {
    ShowMessage(this, error, QMessageBox::Warning);
    return;
  }
  // A write reports a failure with the status the record holds (the last
  // read's or file's), as it always did; only a read sets it afresh.
  const TransferFailure failure = TransferFailureFromMatchState(Record().MatchState);
  // The popup offers "Starten" and "Abbrechen" and waits for the user's
  // choice, unless the model writes at once.
  const TWriteRules rules = Model().Write;
  if (!popup->Begin(FrameString(FrameText::WritingDevice), rules.AskToStart, failure, this))
    return;

  if (!services_.CheckDevicePresent()) {
    popup->Fail(failure);
    return;
  }
  const TDeviceIdent& id = Program().DeviceIdent;
  if (id.CodeLo != ModelCodeLo() || id.CodeHi != ModelCodeHi()) {
    popup->Fail(failure);
    return;
  }
  // Someone is there to be warned: a device on its DIP switches takes what
  // it can (the command line refuses it instead).
  if (rules.WarnUnlessPcMode && id.PcMode != 1) {
    popup->Pause();
    ShowMessage(this, FrameString(FrameText::SwitchesNotInPcMode), QMessageBox::Warning);
    popup->Resume();
  }
  Program().TransferState = TTransferState::Running;
  popup->SlowDown();
  // The chain sends what the window held when the write started, even if a
  // file is opened or a value changed while the answers come in.
  purpose_ = TTransferPurpose::Write;
  transfer_->RunWrite(row_, id, Record(), session_.VerifyAfterWrite);
}

TProgramState& TDeviceForm::Program() const { return session_.Program(); }
TDeviceRecord& TDeviceForm::Record() const { return session_.Record(); }
