#pragma once
// One conversation with the connected transmitter, handed to every window that
// takes part in it: the Modbus master with its port, the configured port
// name, the identification and transfer state (ComStep, DeviceIdent,
// modified flags in the program state) and the record the windows edit.
// main() creates one for the run; a test creates its own around a fake port.

#include <QObject>
#include <QString>
#include <cstdint>

#include "ModbusMaster.h"

class IComPort;
struct TDeviceRecord;
struct TProgramState;

class TDeviceSession : public QObject {
  Q_OBJECT
 public:
  TDeviceSession(TProgramState& state, TDeviceRecord& record, QObject* parent = nullptr);
  ~TDeviceSession() override;
  TDeviceSession(const TDeviceSession&) = delete;
  TDeviceSession& operator=(const TDeviceSession&) = delete;

  TProgramState& Program() const { return state_; }
  TDeviceRecord& Record() const { return record_; }
  TModbusMaster& Master() { return master_; }

  // The configured port ("ttyUSB0", "/dev/pts/3", ...) or "-" for none.
  QString PortName = QStringLiteral("-");
  bool HasPort() const { return PortName != QLatin1String("-"); }
  // A write is followed by a read that checks what the device took
  // (communication setting VerifyAfterWrite).
  bool VerifyAfterWrite = true;

  // The port behind the master; the session owns it. Another port (tests: a
  // scripted port or a pseudo-terminal) replaces and frees the old one and
  // gets PortName.
  IComPort* Port() const { return port_; }
  void SetComPort(IComPort* port);

  // Master operations (see ModbusMaster.h).
  bool OpenPort(int address, bool flag);
  void ClosePort();
  bool SendRequest(uint8_t function, const uint8_t* data, int n);
  bool ResendRequest();
  void SetResponseHandler(TResponseHandler handler);
  void ParkResponseHandler();
  void RestoreResponseHandler();
  // True while the master waits for or receives an answer.
  bool MasterBusy() const;

 private:
  TProgramState& state_;
  TDeviceRecord& record_;
  TModbusMaster master_;
  IComPort* port_ = nullptr;
};
