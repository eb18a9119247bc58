#pragma once
// Which serial ports there are and which one the communication settings
// chose: the same list and the same choice for the communication window and
// for vestrin-cli.

#include <QString>
#include <QStringList>

class QSettings;

// The ports present: the system's serial ports in its order, then the device
// paths of VESTRIN_EXTRA_PORTS (comma-separated; for pseudo-terminals such as
// the simulator), then VESTRIN_PORT when set and not listed yet.
QStringList SerialPortList();

// The port to talk through: VESTRIN_PORT when set (for this run only, never
// written back), else the stored `Port`, else `current`. A port that is not
// in SerialPortList() (adapter unplugged) counts as none: "-".
QString ConfiguredPortName(const QSettings& settings, QString current = QStringLiteral("-"));
