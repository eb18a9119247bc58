#include "DeviceSession.h"

#include <QTimer>

#include "ComPort.h"
#include "ProgramState.h"

TDeviceSession::TDeviceSession(TProgramState& state, TDeviceRecord& record, QObject* parent)
    : QObject(parent), state_(state), record_(record) {
  setObjectName("DeviceSession");
  // An answer nobody waits for ends the transaction it belonged to.
  master_.OnUnclaimedAnswer = [this] { state_.ComStep = 0; };
}

TDeviceSession::~TDeviceSession() { master_.SetPort(nullptr); }

void TDeviceSession::SetComPort(IComPort* port) {
  if (port == port_) return;
  IComPort* old = port_;
  port_ = port;
  if (port) {
    port->setParent(this);
    port->SetPortName(PortName);
  }
  master_.SetPort(port);
  if (old) {
    old->close();
    delete old;
  }
}

bool TDeviceSession::OpenPort(int address, bool flag) { return master_.OpenPort(address, flag); }
void TDeviceSession::ClosePort() { master_.ClosePort(); }
bool TDeviceSession::SendRequest(uint8_t function, const uint8_t* data, int n) {
  return master_.SendRequest(function, data, n);
}
bool TDeviceSession::ResendRequest() { return master_.ResendRequest(); }
void TDeviceSession::SetResponseHandler(TResponseHandler handler) {
  master_.SetResponseHandler(std::move(handler));
}
void TDeviceSession::ParkResponseHandler() { master_.ParkResponseHandler(); }
void TDeviceSession::RestoreResponseHandler() { master_.RestoreResponseHandler(); }

bool TDeviceSession::MasterBusy() const {
  return master_.ModbusTimer->isActive() || master_.RxState != TRxState::Idle;
}
