#include "ToolLink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include "DeviceSession.h"

bool SendToolRequest(TDeviceSession& session, const TModbusRequest& request) {
  return session.SendRequest(request.Function, request.Data.data(),
                             static_cast<int>(request.Data.size()));
}

bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // Let serial and timer events in; wake up at least every 10 ms to look.
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}
