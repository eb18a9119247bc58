#include "PresenceCheck.h"

#include <QSettings>

#include <QCoreApplication>
#include <QEventLoop>

#include "ComSettings.h"
#include "DeviceSession.h"
#include "PresenceSteps.h"
#include "ProgramState.h"
#include "TaggedTimer.h"

namespace {
// Remembered for the next start: the automatic detection runs only after a
// port has once answered.
void SaveComConfirmed(bool confirmed) {
  QSettings settings(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
  WriteSettingsBool(settings, kKeyComConfirmed, confirmed);
}

bool SendStep(TDeviceSession& session, const TPresenceRequest& r) {
  return session.SendRequest(r.Function, r.Data.data(), static_cast<int>(r.Data.size()));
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

bool RunPresenceCheck(TDeviceSession& session, TSelectionTimer& timer1) {
  // The wait below runs the event loop; a timer or handler must not start a
  // second check inside it (it would take over the guard and the handler).
  static bool running = false;
  if (running) return false;
  running = true;

  TProgramState& s = State();
  bool result = false;
  s.ComStep = 0;
  s.TransferState = TTransferState::Idle;
  session.ParkResponseHandler();

  const bool configured = session.PortName != QLatin1String("-");
  bool opened = false;
  QMetaObject::Connection guard;
  if (configured) {
    opened = session.OpenPort(TModbusMaster::kDefaultAddress, true);
    if (opened) {
      session.SetResponseHandler(
          [&session, &timer1](const uint8_t* frame, uint32_t flags, int length) {
            if (auto next = PresenceAnswer(frame, flags, length))
              if (!SendStep(session, *next)) FailNow(timer1);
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
      if (!SendStep(session, PresenceFirstRequest())) FailNow(timer1);
      // Keep the GUI alive while the answers come in; sleeps until the next
      // event instead of spinning.
      while (s.ComStep != 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }

  if (configured && opened && timer1.Tag == TSelectionTick::PresenceGuard) {
    if (!s.ComConfirmed) {
      s.ComConfirmed = true;
      SaveComConfirmed(s.ComConfirmed);
    }
    result = true;
  } else if (s.ComConfirmed) {
    s.ComConfirmed = false;
    SaveComConfirmed(s.ComConfirmed);
  }
  QObject::disconnect(guard);
  timer1.stop();
  // A later check without a port must not take this one's success for its own.
  timer1.Tag = TSelectionTick::None;
  s.ComStep = 0;
  s.TransferState = TTransferState::Idle;
  session.RestoreResponseHandler();
  running = false;
  return result;
}
