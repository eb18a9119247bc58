#include "PresenceCheck.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "ModbusForm.h"
#include "PresenceSteps.h"
#include "ProgramState.h"
#include "TaggedTimer.h"

namespace {
bool SendStep(TModbusForm& modbus, const TPresenceRequest& r) {
  return modbus.SendRequest(r.Function, r.Data.data(), static_cast<int>(r.Data.size()));
}

// The port went away while sending: end the wait now, as the guard would.
void FailNow(TSelectionTimer& timer1) {
  timer1.Tag = TSelectionTick::None;
  State().ComStep = 0;
}
}  // namespace

void PresenceGuardTick(TSelectionTimer& timer1) {
  timer1.Tag = TSelectionTick::None;
  State().ComStep = 0;
}

bool RunPresenceCheck(TModbusForm& modbus, TSelectionTimer& timer1) {
  // The wait below runs the event loop; a timer or handler must not start a
  // second check inside it (it would take over the guard and the handler).
  static bool running = false;
  if (running) return false;
  running = true;

  TProgramState& s = State();
  bool result = false;
  s.ComStep = 0;
  s.TransferState = TTransferState::Idle;
  modbus.ParkResponseHandler();

  const bool configured = modbus.PortName != QLatin1String("-");
  bool opened = false;
  QMetaObject::Connection guard;
  if (configured) {
    opened = modbus.OpenPort(TModbusMaster::kDefaultAddress, true);
    if (opened) {
      modbus.SetResponseHandler(
          [&modbus, &timer1](const uint8_t* frame, uint32_t flags, int length) {
            if (auto next = PresenceAnswer(frame, flags, length))
              if (!SendStep(modbus, *next)) FailNow(timer1);
          });
      // The owner's tick handler runs the guard; this connection is a safety
      // net so that a missing handler can never leave the wait running.
      guard = QObject::connect(&timer1, &QTimer::timeout, &timer1, [&timer1] {
        if (timer1.Tag == TSelectionTick::PresenceGuard) PresenceGuardTick(timer1);
      });
      timer1.Tag = TSelectionTick::PresenceGuard;
      timer1.setInterval(kPresenceGuardMs);
      timer1.start();
      s.ComStep = kPresenceFirstStep;
      if (!SendStep(modbus, PresenceFirstRequest())) FailNow(timer1);
      // Keep the GUI alive while the answers come in; sleeps until the next
      // event instead of spinning.
      while (s.ComStep != 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }

  if (configured && opened && timer1.Tag == TSelectionTick::PresenceGuard) {
    if (!s.ComConfirmed) {
      s.ComConfirmed = true;
      modbus.SaveComConfirmed();
    }
    result = true;
  } else if (s.ComConfirmed) {
    s.ComConfirmed = false;
    modbus.SaveComConfirmed();
  }
  QObject::disconnect(guard);
  timer1.stop();
  // A later check without a port must not take this one's success for its own.
  timer1.Tag = TSelectionTick::None;
  s.ComStep = 0;
  s.TransferState = TTransferState::Idle;
  modbus.RestoreResponseHandler();
  running = false;
  return result;
}
