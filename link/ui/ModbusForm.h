#pragma once
// The communication settings window: choice of the serial port of the
// device session, whose master it opens at once to show a wrong choice.
// Created once at start (see app/main/Program.cpp) and kept until the end.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "DeviceSession.h"
#include "ModbusMaster.h"

class IComPort;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

class TModbusForm : public QDialog {
  Q_OBJECT
 public:
  explicit TModbusForm(TDeviceSession& session, QWidget* parent = nullptr);
  ~TModbusForm() override;

  // Components. The captions are German defaults; the selection window sets
  // the translated ones.
  QLabel* Label1 = nullptr;
  QComboBox* ComboBoxPort = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* verifyCheckBox = nullptr;  // "Nach dem Schreiben prüfen"
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QTimer* ModbusTimer = nullptr;  // the master's timer

  TDeviceSession& Session() const { return session_; }
  // The session's configured port ("ttyUSB0", "/dev/pts/3", ...) or "-".
  QString& PortName;
  IComPort* ComPort() const { return session_.Port(); }
  TModbusMaster& Master() { return session_.Master(); }

  // The ports present, comma-separated: the system's serial ports in its
  // order, then the device paths of VESTRIN_EXTRA_PORTS (comma-separated; for
  // pseudo-terminals such as the simulator), then VESTRIN_PORT when set and
  // not listed yet. Empty when there are none.
  QString EnumeratePorts() const;
  QStringList PortList() const;

  void LoadComSettings();
  void SaveComSettings();

  // Event handlers.
  void FormActivate();
  void OKButtonClick();

  // Puts another port behind the master (tests: a scripted port or a
  // pseudo-terminal). The session takes ownership; the port gets PortName.
  void SetComPort(IComPort* port) { session_.SetComPort(port); }

 protected:
  void showEvent(QShowEvent* event) override;
  // A new title or font: the window grows so that its title bar shows the
  // whole title.
  void changeEvent(QEvent* event) override;

 private:
  void ReportOpenFailure(const QString& port, const QString& reason);
  void FitTitle();

  TDeviceSession& session_;
};
