#pragma once
// The communication settings window: choice of the serial port, and owner of
// the program's one Modbus master (ModbusComPort, ModbusTimer). Created once
// at start (see app/main/main.cpp) and kept until the end; every window that
// talks to the device goes through the forwarding operations below.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>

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
  explicit TModbusForm(QWidget* parent = nullptr);
  ~TModbusForm() override;

  // Components. The captions are German defaults; the selection window sets
  // the translated ones.
  QLabel* Label1 = nullptr;
  QComboBox* ComboBoxPort = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  IComPort* ModbusComPort = nullptr;  // owned by the window
  QTimer* ModbusTimer = nullptr;      // the master's timer

  // The configured port ("ttyUSB0", "/dev/pts/3", ...) or "-" for none.
  QString PortName = QStringLiteral("-");

  TModbusMaster& Master() { return master_; }

  // Master operations (see ModbusMaster.h). A port that cannot be opened is
  // shown to the user in a message box naming the port and the reason.
  bool OpenPort(int address, bool flag);
  void ClosePort();
  bool SendRequest(uint8_t function, const uint8_t* data, int n);
  bool ResendRequest();
  void SetResponseHandler(TResponseHandler handler);
  void ParkResponseHandler();
  void RestoreResponseHandler();

  // The ports present, comma-separated: the system's serial ports in its
  // order, then the device paths of VESTRIN_EXTRA_PORTS (comma-separated; for
  // pseudo-terminals such as the simulator), then VESTRIN_PORT when set and
  // not listed yet. Empty when there are none.
  QString EnumeratePorts() const;
  QStringList PortList() const;

  void LoadComSettings();
  void SaveComSettings();
  void SaveComConfirmed();

  // Event handlers.
  void FormActivate();
  void OKButtonClick();

  // Puts another port behind the master (tests: a scripted port or a
  // pseudo-terminal). The window takes ownership; the port gets PortName.
  void SetComPort(IComPort* port);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ReportOpenFailure(const QString& port, const QString& reason);

  TModbusMaster master_;
};
