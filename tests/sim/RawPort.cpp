#include "RawPort.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <cstring>

bool RawPort::open(const QString& path) {
  close();
  fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return false;
  termios t{};
  tcgetattr(fd_, &t);
  cfmakeraw(&t);
  tcsetattr(fd_, TCSANOW, &t);
  tcflush(fd_, TCIOFLUSH);
  return true;
}

void RawPort::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

uint16_t RawPort::crc(const QByteArray& bytes) {
  uint16_t crc = 0xFFFF;
  for (char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

QByteArray RawPort::withCrc(const QByteArray& frame) {
  const uint16_t c = crc(frame);
  return frame + QByteArray(1, char(c & 0xFF)) + QByteArray(1, char(c >> 8));
}

void RawPort::send(const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.constData() + done, bytes.size() - done);
    if (n > 0) {
      done += n;
    } else {
      pollfd p{fd_, POLLOUT, 0};
      if (poll(&p, 1, 1000) <= 0) return;
    }
  }
}

namespace {

// Length of a complete answer frame from its first bytes, or 0 while unknown.
int AnswerLength(const QByteArray& data) {
  if (data.size() < 2) return 0;
  const quint8 fn = quint8(data[1]);
  if (fn & 0x80) return 5;
  if (fn == 6 || fn == 16) return 8;
  if (fn == 3 && data.size() >= 3) return 5 + quint8(data[2]);
  return 0;
}

}  // namespace

QByteArray RawPort::receive(int timeoutMs, int gapMs) {
  QByteArray data;
  QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    // A complete answer ends the wait at once; anything else ends with the gap.
    const int length = AnswerLength(data);
    if (length > 0 && data.size() >= length) return data;
    const int wait = data.isEmpty() ? int(deadline.remainingTime()) : gapMs;
    pollfd p{fd_, POLLIN, 0};
    if (wait <= 0 || poll(&p, 1, wait) <= 0) return data;
    char buf[512];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) data.append(buf, n);
  }
}

QByteArray RawPort::request(const QByteArray& pdu, int timeoutMs) {
  tcflush(fd_, TCIFLUSH);
  send(withCrc(QByteArray(1, char(68)) + pdu));
  return receive(timeoutMs);
}

QByteArray RawPort::read(uint16_t reg, uint16_t count) {
  const QByteArray pdu = QByteArray::fromHex("03") + QByteArray(1, char(reg >> 8)) +
                         QByteArray(1, char(reg & 0xFF)) + QByteArray(1, char(count >> 8)) +
                         QByteArray(1, char(count & 0xFF));
  const QByteArray answer = request(pdu);
  if (answer.size() != 5 + 2 * count || answer != withCrc(answer.left(answer.size() - 2)) ||
      answer[1] != 3) {
    return {};
  }
  return answer.mid(3, 2 * count);
}

bool RawPort::write(uint16_t reg, const QByteArray& values) {
  const int count = int(values.size() / 2);
  QByteArray pdu = QByteArray::fromHex("10");
  pdu += char(reg >> 8);
  pdu += char(reg & 0xFF);
  pdu += char(count >> 8);
  pdu += char(count & 0xFF);
  pdu += char(values.size());
  pdu += values;
  const QByteArray answer = request(pdu);
  return answer == withCrc(QByteArray(1, char(68)) + pdu.left(5));
}

QByteArray FloatBytes(float value) {
  quint32 bits;
  std::memcpy(&bits, &value, sizeof bits);
  QByteArray out(4, 0);
  for (int i = 0; i < 4; ++i) out[i] = char(bits >> (24 - 8 * i));
  return out;
}

float BytesFloat(const QByteArray& bytes, int at) {
  quint32 bits = 0;
  for (int i = 0; i < 4; ++i) bits = (bits << 8) | quint8(bytes[at + i]);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
