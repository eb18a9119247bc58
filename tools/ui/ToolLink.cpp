#include "ToolLink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include "CoreForm.h"
#include "Forms.h"
#include "ModbusForm.h"

bool SendToolRequest(const TToolRequest& request) {
  TModbusForm* modbus = Forms().ModbusForm;
  if (!modbus) return false;
  return modbus->SendRequest(request.Function, request.Data.data(),
                             static_cast<int>(request.Data.size()));
}

void SetToolHandler(TResponseHandler handler) {
  if (TModbusForm* modbus = Forms().ModbusForm) modbus->SetResponseHandler(std::move(handler));
}

bool MasterBusy() {
  TModbusForm* modbus = Forms().ModbusForm;
  if (!modbus) return false;
  // After its last time-out the master is back in state 0 with its timer
  // stopped; a repeat restarts both within the same tick.
  const TModbusMaster& m = modbus->Master();
  return m.RxState != 0 || (m.ModbusTimer && m.ModbusTimer->isActive());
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

QString PortStatusText() {
  if (TCoreForm* core = Forms().CoreForm; core && core->StatusPanel1)
    return core->StatusPanel1->text();
  if (TModbusForm* modbus = Forms().ModbusForm) return " " + modbus->PortName;
  return QString();
}
