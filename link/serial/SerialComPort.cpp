#include "SerialComPort.h"

#include <QLoggingCategory>

#include "LinkStrings.h"
#include "ProgramState.h"

Q_LOGGING_CATEGORY(lcSerial, "link.serial", QtInfoMsg)

TSerialComPort::TSerialComPort(QObject* parent) : IComPort(parent) {
  setObjectName("ModbusComPort");
  connect(&port_, &QSerialPort::readyRead, this,
          [this] { emit RxChar(static_cast<int>(port_.bytesAvailable())); });
  connect(&port_, &QSerialPort::errorOccurred, this, &TSerialComPort::OnError);
}

TSerialComPort::~TSerialComPort() { close(); }

bool TSerialComPort::open(QString* reason) {
  if (port_.isOpen()) return true;
  if (name_.isEmpty() || name_ == QLatin1String("-")) {
    ModbusStrings().Translate(State().Language);
    if (reason) *reason = ModbusStrings()["rskeinanschluss"];
    return false;
  }
  port_.setPortName(name_);
  port_.setBaudRate(line_.BaudRate);
  port_.setDataBits(static_cast<QSerialPort::DataBits>(line_.DataBits));
  switch (line_.Parity) {
    case TLineSettings::TParity::None:
      port_.setParity(QSerialPort::NoParity);
      break;
    case TLineSettings::TParity::Even:
      port_.setParity(QSerialPort::EvenParity);
      break;
    case TLineSettings::TParity::Odd:
      port_.setParity(QSerialPort::OddParity);
      break;
  }
  port_.setStopBits(line_.StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  port_.setFlowControl(line_.FlowControl ? QSerialPort::HardwareControl
                                         : QSerialPort::NoFlowControl);
  if (!port_.open(QIODevice::ReadWrite)) {
    const QSerialPort::SerialPortError error = port_.error();
    if (reason) *reason = ReasonFor(error);
    qCWarning(lcSerial) << "open" << name_ << "failed:" << port_.errorString();
    port_.clearError();
    return false;
  }
  // A pseudo-terminal has no modem lines; failing to drop them is no error.
  port_.setDataTerminalReady(line_.Dtr);
  port_.setRequestToSend(line_.Rts);
  port_.clearError();
  return true;
}

void TSerialComPort::close() {
  if (port_.isOpen()) port_.close();
}

bool TSerialComPort::isOpen() const { return port_.isOpen(); }

int64_t TSerialComPort::read(uint8_t* buffer, int64_t max) {
  if (!port_.isOpen()) return -1;
  return port_.read(reinterpret_cast<char*>(buffer), max);
}

int64_t TSerialComPort::write(const uint8_t* data, int64_t n) {
  if (!port_.isOpen()) return -1;
  return port_.write(reinterpret_cast<const char*>(data), n);
}

void TSerialComPort::purge(bool input, bool output) {
  if (!port_.isOpen()) return;
  QSerialPort::Directions dirs;
  if (input) dirs |= QSerialPort::Input;
  if (output) dirs |= QSerialPort::Output;
  if (dirs) port_.clear(dirs);
}

int64_t TSerialComPort::bytesAvailable() const {
  return port_.isOpen() ? port_.bytesAvailable() : 0;
}

void TSerialComPort::OnError(QSerialPort::SerialPortError error) {
  // ResourceError is what an unplugged adapter (or a closed pseudo-terminal
  // master) produces: the port is gone, so close it and tell the master.
  if (error != QSerialPort::ResourceError || !port_.isOpen()) return;
  const QString reason = ReasonFor(error);
  qCWarning(lcSerial) << name_ << "failed:" << port_.errorString();
  port_.close();
  port_.clearError();
  emit PortFailed(reason);
}

QString TSerialComPort::ReasonFor(QSerialPort::SerialPortError error) const {
  ModbusStrings().Translate(State().Language);
  switch (error) {
    case QSerialPort::DeviceNotFoundError:
      return ModbusStrings()["rsnichtgefunden"];
    case QSerialPort::PermissionError:
      return ModbusStrings()["rskeinzugriff"];
    case QSerialPort::ResourceError:
      return ModbusStrings()["rsgetrennt"];
    default:
      break;
  }
  // Other errors (unsupported line settings, ...) keep the system's wording.
  return FormatCatalogText(ModbusStrings()["rsandererfehler"], {port_.errorString()});
}
