#include "ModbusForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ComSettings.h"
#include "LinkStrings.h"
#include "Messages.h"
#include "ProgramState.h"
#include "SerialComPort.h"
#include "SerialPorts.h"

TModbusForm::TModbusForm(TDeviceSession& session, QWidget* parent)
    : QDialog(parent), PortName(session.PortName), session_(session) {
  setObjectName("ModbusForm");
  setWindowTitle(QStringLiteral("Einstellungen - Kommunikation"));

  Label1 = new QLabel(QStringLiteral("Anschluss"), this);
  Label1->setObjectName("Label1");
  ComboBoxPort = new QComboBox(this);
  ComboBoxPort->setObjectName("ComboBoxPort");
  ComboBoxPort->setEditable(false);
  ComboBoxPort->setMinimumWidth(180);
  Label1->setBuddy(ComboBoxPort);
  CheckBox1 = new QCheckBox(QStringLiteral("COM-Port Auswahl anzeigen"), this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setChecked(true);
  verifyCheckBox = new QCheckBox(QStringLiteral("Nach dem Schreiben prüfen"), this);
  verifyCheckBox->setObjectName("VerifyCheckBox");
  verifyCheckBox->setChecked(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  OKButton = buttons->button(QDialogButtonBox::Ok);
  OKButton->setObjectName("OKButton");
  CancelButton = buttons->button(QDialogButtonBox::Cancel);
  CancelButton->setObjectName("CancelButton");
  connect(OKButton, &QPushButton::clicked, this, &TModbusForm::OKButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(Label1);
  row->addWidget(ComboBoxPort, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(CheckBox1);
  layout->addWidget(verifyCheckBox);
  layout->addStretch(1);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  FitTitle();

  ModbusTimer = Master().ModbusTimer;
  Master().OnOpenFailed = [this](const QString& port, const QString& reason) {
    ReportOpenFailure(port, reason);
  };
  SetComPort(new TSerialComPort(&session_));

  Master().OnResponse = nullptr;
  Master().SavedResponse = nullptr;
  PortName = QStringLiteral("-");
  LoadComSettings();
}

TModbusForm::~TModbusForm() { Master().OnOpenFailed = nullptr; }

QStringList TModbusForm::PortList() const { return SerialPortList(); }

QString TModbusForm::EnumeratePorts() const { return PortList().join(','); }

void TModbusForm::LoadComSettings() {
  QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
  CheckBox1->setChecked(ReadSettingsBool(s, kKeyComDialog).value_or(true));
  // VESTRIN_PORT for this run, else the stored port; a port that is gone
  // counts as none for this run (the settings keep it until the user confirms
  // another one).
  PortName = ConfiguredPortName(s, PortName);
  if (ComPort()) ComPort()->SetPortName(PortName);
  session_.Program().ComConfirmed = ReadSettingsBool(s, kKeyComConfirmed).value_or(false);
  Master().FrameGapOnly = ReadSettingsBool(s, kKeyFrameGapOnly).value_or(false);
  session_.VerifyAfterWrite = ReadSettingsBool(s, kKeyVerifyAfterWrite).value_or(true);
  verifyCheckBox->setChecked(session_.VerifyAfterWrite);
}

void TModbusForm::SaveComSettings() {
  QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
  WriteSettingsBool(s, kKeyComDialog, CheckBox1->isChecked());
  s.setValue(kKeyPort, PortName);
  session_.VerifyAfterWrite = verifyCheckBox->isChecked();
  WriteSettingsBool(s, kKeyVerifyAfterWrite, session_.VerifyAfterWrite);
}

void TModbusForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::FontChange) FitTitle();
}

void TModbusForm::FitTitle() {
  if (!Label1 || !ComboBoxPort || !layout()) return;  // still being built
  // The window takes its size from its contents (fixed size), so the port
  // list widens until the title fits beside the title bar's icon and buttons.
  constexpr int kTitleBarExtras = 150;
  const int needed = fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarExtras;
  const QMargins m = layout()->contentsMargins();
  // (The spacing between label and list is left out: the window ends up wider.)
  const int besideList = m.left() + m.right() + Label1->sizeHint().width();
  ComboBoxPort->setMinimumWidth(std::max(180, needed - besideList));
}

void TModbusForm::showEvent(QShowEvent* event) {
  FitTitle();  // the label's text may have changed since the title did
  QDialog::showEvent(event);
  FormActivate();
}

void TModbusForm::FormActivate() {
  ComboBoxPort->clear();
  ComboBoxPort->addItems(PortList());
  ComboBoxPort->insertItem(0, QStringLiteral("-"));
  const QString current = ComPort() ? ComPort()->PortName() : PortName;
  const int index = ComboBoxPort->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
  ComboBoxPort->setCurrentIndex(index >= 0 ? index : 0);
  // A change the user cancelled last time is not shown as the setting.
  verifyCheckBox->setChecked(session_.VerifyAfterWrite);
}

void TModbusForm::OKButtonClick() {
  if (ComPort() && ComPort()->isOpen()) session_.ClosePort();
  PortName = ComboBoxPort->currentIndex() >= 0 ? ComboBoxPort->currentText() : QStringLiteral("-");
  SaveComSettings();
  if (ComPort()) ComPort()->SetPortName(PortName);
  // Opening at once shows a wrong choice to the user right here.
  if (PortName != QLatin1String("-")) session_.OpenPort(TModbusMaster::kDefaultAddress, true);
  accept();
}

void TModbusForm::ReportOpenFailure(const QString& port, const QString& reason) {
  // The diagnosis window retries every 500 ms; while one box is open, further
  // failures must not stack more boxes on top of it.
  static bool showing = false;
  if (showing) return;
  showing = true;
  ModbusStrings().Translate(session_.Program().Language);
  const QString text =
      FormatCatalogText(ModbusStrings()["rsportnichtoffen"], {port}) + '\n' + reason;
  ShowMessage(isVisible() ? this : parentWidget(), text, QMessageBox::Warning);
  showing = false;
}
