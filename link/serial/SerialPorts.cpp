#include "SerialPorts.h"

#include <QSerialPortInfo>
#include <QSettings>

#include "ComSettings.h"

namespace {
QStringList SplitPaths(const QByteArray& env) {
  QStringList out;
  for (const QString& part : QString::fromLocal8Bit(env).split(',')) {
    const QString p = part.trimmed();
    if (!p.isEmpty()) out << p;
  }
  return out;
}

QString ForcedPort() { return QString::fromLocal8Bit(qgetenv("VESTRIN_PORT")).trimmed(); }
}  // namespace

QStringList SerialPortList() {
  QStringList ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) ports << info.portName();
  QStringList extra = SplitPaths(qgetenv("VESTRIN_EXTRA_PORTS"));
  // A port chosen for this run from outside must be choosable in the window
  // too, or confirming the window would silently drop it.
  const QString forced = ForcedPort();
  if (!forced.isEmpty()) extra << forced;
  for (const QString& p : extra)
    if (!ports.contains(p)) ports << p;
  return ports;
}

QString ConfiguredPortName(const QSettings& settings, QString current) {
  if (auto port = ReadSettingsString(settings, kKeyPort)) current = *port;
  const QString forced = ForcedPort();
  if (!forced.isEmpty()) current = forced;
  // Whole names only: "COM1" is not found in a list holding "COM11".
  // With no port chosen there is nothing to look up; the system's port scan
  // is the slowest part of start-up.
  if (current != QLatin1String("-") && !SerialPortList().contains(current))
    current = QStringLiteral("-");
  return current;
}
