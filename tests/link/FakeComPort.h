#pragma once
// A scripted serial port for unit tests and the fuzzer: records what the
// master writes, delivers injected bytes through RxChar, can refuse to open
// and can vanish like an unplugged adapter. Optionally answers each request
// through the event loop, as a device behind a real port would.
// Header-only and without Q_OBJECT so that any test target can include it.

#include <QByteArray>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "ComPort.h"

class TFakeComPort : public IComPort {
 public:
  using IComPort::IComPort;

  // Script.
  bool FailOpen = false;
  QString FailReason = QStringLiteral("no such device");
  // Returns the bytes the device answers to a request frame (empty: silence).
  std::function<QByteArray(const QByteArray& request)> Responder;

  // Observations.
  std::vector<QByteArray> Written;
  int OpenCount = 0;
  int CloseCount = 0;

  QString PortName() const override { return name_; }
  void SetPortName(const QString& name) override { name_ = name; }
  TLineSettings LineSettings() const override { return line_; }
  void SetLineSettings(const TLineSettings& s) override { line_ = s; }

  bool open(QString* reason) override {
    if (open_) return true;
    if (FailOpen) {
      if (reason) *reason = FailReason;
      return false;
    }
    ++OpenCount;
    open_ = true;
    return true;
  }
  void close() override {
    if (open_) ++CloseCount;
    open_ = false;
    rx_.clear();
  }
  bool isOpen() const override { return open_; }
  int64_t read(uint8_t* buffer, int64_t max) override {
    if (!open_) return -1;
    const int64_t n = std::min<int64_t>(max, rx_.size());
    std::copy_n(rx_.constData(), n, reinterpret_cast<char*>(buffer));
    rx_.remove(0, n);
    return n;
  }
  int64_t write(const uint8_t* data, int64_t n) override {
    if (!open_) return -1;
    const QByteArray frame(reinterpret_cast<const char*>(data), n);
    Written.push_back(frame);
    if (Responder) {
      const QByteArray answer = Responder(frame);
      if (!answer.isEmpty())
        QTimer::singleShot(0, this, [this, answer] {
          if (open_) Inject(answer);
        });
    }
    return n;
  }
  void purge(bool input, bool /*output*/) override {
    if (input) rx_.clear();
  }
  int64_t bytesAvailable() const override { return rx_.size(); }

  // Bytes arriving from the line, reported at once.
  void Inject(const QByteArray& bytes) {
    rx_ += bytes;
    emit RxChar(static_cast<int>(rx_.size()));
  }
  // Bytes waiting in the driver before anyone looks (no RxChar yet).
  void Preload(const QByteArray& bytes) { rx_ += bytes; }
  // The adapter is unplugged while open.
  void Vanish() {
    open_ = false;
    rx_.clear();
    emit PortFailed(QStringLiteral("device removed"));
  }

 private:
  QString name_ = QStringLiteral("-");
  TLineSettings line_;
  bool open_ = false;
  QByteArray rx_;
};
