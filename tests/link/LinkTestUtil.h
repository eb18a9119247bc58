#pragma once
// Helpers for building Modbus RTU frames in tests.

#include <QByteArray>

#include "Crc16.h"

// Appends the Modbus CRC (low byte first) to a frame written in hex.
inline QByteArray WithCrc(const char* hex) {
  QByteArray f = QByteArray::fromHex(hex);
  const uint16_t crc = Crc16(reinterpret_cast<const uint8_t*>(f.constData()),
                             static_cast<size_t>(f.size()), kCrcInitModbus);
  f.append(static_cast<char>(crc & 0xFF));
  f.append(static_cast<char>(crc >> 8));
  return f;
}
inline QByteArray WithCrc(const QByteArray& hex) { return WithCrc(hex.constData()); }
