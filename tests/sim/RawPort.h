#pragma once
// A minimal Modbus RTU master for the simulator's own tests: raw bytes in and
// out of the pseudo-terminal, so tests can also send what no library would
// (bad CRCs, foreign addresses, unknown functions, garbage).

#include <QByteArray>
#include <QString>
#include <cstdint>

class RawPort {
 public:
  RawPort() = default;
  ~RawPort() { close(); }
  RawPort(const RawPort&) = delete;
  RawPort& operator=(const RawPort&) = delete;

  bool open(const QString& path);
  void close();

  // Appends the Modbus CRC (low byte first).
  static QByteArray withCrc(const QByteArray& frame);
  static uint16_t crc(const QByteArray& bytes);

  void send(const QByteArray& bytes);
  // Collects bytes until they form a complete answer frame (judged by its
  // function code and byte count) or none came for `gapMs`; empty when
  // nothing arrives within `timeoutMs`.
  QByteArray receive(int timeoutMs = 3000, int gapMs = 50);
  // Sends address 68 + pdu + CRC and returns the answer frame as received.
  QByteArray request(const QByteArray& pdu, int timeoutMs = 3000);
  // Reads registers with function 3; the answer's register bytes, or empty on
  // any failure (no answer, bad CRC, exception).
  QByteArray read(uint16_t reg, uint16_t count);
  // Writes with function 16; true on a proper echo.
  bool write(uint16_t reg, const QByteArray& values);

 private:
  int fd_ = -1;
};

// Register bytes of a float, most significant byte first.
QByteArray FloatBytes(float value);
float BytesFloat(const QByteArray& bytes, int at = 0);
