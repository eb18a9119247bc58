#pragma once
// The serial port as the Modbus master sees it: a name, fixed line
// parameters, open/close, byte I/O, buffer purge and a received-characters
// signal. The program uses a QSerialPort behind it (link/ui/SerialComPort.h);
// tests put a scripted port or a pseudo-terminal behind the same interface.

#include <QObject>
#include <QString>
#include <cstdint>

// Line parameters of the transmitters: 9600 baud, 8 data bits, even parity,
// 2 stop bits (12 bits per character, 1.25 ms per byte), no flow control, DTR
// and RTS inactive (the USB adapters draw no power from them).
struct TLineSettings {
  enum class TParity { None, Even, Odd };
  int32_t BaudRate = 9600;
  int DataBits = 8;
  TParity Parity = TParity::Even;
  int StopBits = 2;
  bool FlowControl = false;
  bool Dtr = false;
  bool Rts = false;
  bool operator==(const TLineSettings&) const = default;
};

class IComPort : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~IComPort() override = default;

  virtual QString PortName() const = 0;
  // Takes effect at the next open.
  virtual void SetPortName(const QString& name) = 0;
  virtual TLineSettings LineSettings() const = 0;
  // Takes effect at the next open.
  virtual void SetLineSettings(const TLineSettings& settings) = 0;

  // Opens the port with the current name and line settings. Returns true when
  // the port is open afterwards (also when it was open already); otherwise
  // false, and `reason` (when given) receives a text for the user.
  virtual bool open(QString* reason = nullptr) = 0;
  // Closes the port; harmless when it is closed.
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Reads up to `max` received bytes; returns how many, 0 when none are
  // waiting, -1 when the port is closed or failed.
  virtual int64_t read(uint8_t* buffer, int64_t max) = 0;
  // Queues `n` bytes for sending; returns how many were accepted, -1 on error.
  virtual int64_t write(const uint8_t* data, int64_t n) = 0;
  // Discards bytes received but not read (input) and bytes not yet sent (output).
  virtual void purge(bool input = true, bool output = true) = 0;
  virtual int64_t bytesAvailable() const = 0;

 signals:
  // `count` received bytes are waiting to be read. Emitted on the thread the
  // port lives on (the GUI thread), never from inside read().
  void RxChar(int count);
  // The port failed while open (adapter unplugged, device gone) and has been
  // closed; `reason` is a text for the user or a log.
  void PortFailed(const QString& reason);
};
