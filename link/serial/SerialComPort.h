#pragma once
// The program's serial port: IComPort on a QSerialPort. Works for USB
// adapters and for pseudo-terminals (the simulator, virtual adapters) alike.

#include <QSerialPort>

#include "ComPort.h"

class TSerialComPort : public IComPort {
  Q_OBJECT
 public:
  explicit TSerialComPort(QObject* parent = nullptr);
  ~TSerialComPort() override;

  QString PortName() const override { return name_; }
  void SetPortName(const QString& name) override { name_ = name; }
  TLineSettings LineSettings() const override { return line_; }
  void SetLineSettings(const TLineSettings& settings) override { line_ = settings; }

  bool open(QString* reason = nullptr) override;
  void close() override;
  bool isOpen() const override;
  int64_t read(uint8_t* buffer, int64_t max) override;
  int64_t write(const uint8_t* data, int64_t n) override;
  void purge(bool input = true, bool output = true) override;
  int64_t bytesAvailable() const override;

 private:
  void OnError(QSerialPort::SerialPortError error);
  QString ReasonFor(QSerialPort::SerialPortError error) const;

  QSerialPort port_;
  QString name_ = QStringLiteral("-");
  // The stored defaults say no parity; OpenPort always asks for even parity.
  TLineSettings line_{9600, 8, TLineSettings::TParity::None, 2, false, false, false};
};
