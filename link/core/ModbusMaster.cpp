#include "ModbusMaster.h"

#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "ComPort.h"
#include "Crc16.h"

// Hex dumps of every frame at debug level: QT_LOGGING_RULES="link.modbus.debug=true".
Q_LOGGING_CATEGORY(lcModbus, "link.modbus", QtInfoMsg)

namespace {
QByteArray Hex(const uint8_t* p, int n) {
  return QByteArray(reinterpret_cast<const char*>(p), n).toHex(' ');
}

constexpr uint8_t kReadHolding = 3;
constexpr uint8_t kWriteSingle = 6;
constexpr uint8_t kWriteMultiple = 16;
constexpr uint8_t kExceptionBit = 0x80;

// Length of a regular answer to a request of `function` (address and CRC
// included), judged from the first `count` bytes received; 0 while it is not
// known. A read answer carries its byte count in byte 2; the writes echo
// register and value or count (8 bytes); an exception answer is address,
// function | 0x80, code and CRC. The answers to the download functions 101
// and 102 have no length the program can rely on, so their end, like that of
// every other function's answer, is the frame gap.
int RegularAnswerLength(uint8_t function, const uint8_t* frame, int count) {
  if (count < 2) return 0;
  if (frame[1] == function) {
    switch (function) {
      case kReadHolding:
        return count < 3 ? 0 : 5 + frame[2];
      case kWriteSingle:
      case kWriteMultiple:
        return 8;
      default:
        return 0;
    }
  }
  if (!(function & kExceptionBit) && frame[1] == (function | kExceptionBit)) return 5;
  return 0;
}

// The last two bytes are the CRC of the bytes before them, low byte first.
// A one-byte frame has no CRC at all and fails.
bool CrcHolds(const uint8_t* frame, int count) {
  if (count < 2) return false;
  const uint16_t crc = Crc16(frame, static_cast<size_t>(count - 2), kCrcInitModbus);
  return frame[count - 2] == (crc & 0xFF) && frame[count - 1] == (crc >> 8);
}
}  // namespace

TModbusMaster::TModbusMaster(QObject* parent) : QObject(parent), ModbusTimer(new QTimer(this)) {
  ModbusTimer->setObjectName("ModbusTimer");
  // The 25 ms gap decides when an answer is complete; a coarse timer would add
  // up to 5 % to every transaction.
  ModbusTimer->setTimerType(Qt::PreciseTimer);
  ModbusTimer->setInterval(kResponseTimeoutMs);
  connect(ModbusTimer, &QTimer::timeout, this, &TModbusMaster::ModbusTimerTimer);
}

TModbusMaster::~TModbusMaster() = default;

void TModbusMaster::SetPort(IComPort* port) {
  if (port_ == port) return;
  if (port_) disconnect(port_, nullptr, this, nullptr);
  port_ = port;
  ModbusTimer->stop();
  RxState = TRxState::Idle;
  if (!port_) return;
  connect(port_, &IComPort::RxChar, this, &TModbusMaster::ModbusComPortRxChar);
  connect(port_, &IComPort::PortFailed, this, &TModbusMaster::OnPortFailed);
  // A port deleted behind our back must not leave a dangling pointer.
  connect(port_, &QObject::destroyed, this, [this](QObject* gone) {
    if (gone == port_) port_ = nullptr;
  });
}

bool TModbusMaster::OpenPort(int address, bool flag) {
  if (!port_) return false;
  SlaveAddress = address;
  RxState = TRxState::Idle;
  if (!port_->isOpen()) {
    TLineSettings line = port_->LineSettings();
    line.Parity = TLineSettings::TParity::Even;
    port_->SetLineSettings(line);
    QString reason;
    if (!port_->open(&reason)) {
      qCWarning(lcModbus) << "cannot open" << port_->PortName() << reason;
      if (OnOpenFailed) OnOpenFailed(port_->PortName(), reason);
      return false;
    }
    qCDebug(lcModbus) << "opened" << port_->PortName();
  }
  ReportRxChar = flag;
  ModbusTimer->start(kResponseTimeoutMs);
  MaxRetries = 2;
  RetryCount = -1;
  return true;
}

void TModbusMaster::ClosePort() {
  ModbusTimer->stop();
  SetResponseHandler({});
  RxState = TRxState::Idle;
  if (!port_) return;
  port_->purge(true, true);
  port_->close();
}

bool TModbusMaster::SendRequest(uint8_t function, const uint8_t* data, int n) {
  LastRequest.Function = function;
  LastRequest.Length = n;
  // Only requests that can be sent are stored; a refused length stays in the
  // store so that a repeat is refused as well.
  if (n >= 0 && n <= kMaxDataBytes && (data || n == 0)) {
    if (n > 0) std::memcpy(LastRequest.Data.data(), data, static_cast<size_t>(n));
  } else {
    LastRequest.Length = -1;
  }
  return Transmit(true);
}

bool TModbusMaster::ResendRequest() { return Transmit(false); }

bool TModbusMaster::Transmit(bool resetRetries) {
  if (!port_) return false;
  if (!port_->isOpen() && !OpenPort(kDefaultAddress, true)) return false;
  const int n = LastRequest.Length;
  if (n < 0 || n > kMaxDataBytes) return false;

  TxFunction = LastRequest.Function;
  std::array<uint8_t, kMaxDataBytes + 4> frame{};
  frame[0] = static_cast<uint8_t>(SlaveAddress & 0xFF);
  frame[1] = TxFunction;
  std::copy_n(LastRequest.Data.begin(), n, frame.begin() + 2);
  const uint16_t crc = Crc16(frame.data(), static_cast<size_t>(n + 2), kCrcInitModbus);
  frame[n + 2] = static_cast<uint8_t>(crc & 0xFF);
  frame[n + 3] = static_cast<uint8_t>(crc >> 8);

  // A stale buffer must never look like an answer from our device.
  RxBuffer[0] = 0xFF;
  if (resetRetries) RetryCount = 0;
  // Bytes still waiting belong to an earlier exchange (a late answer, a
  // client killed mid-request); they would be taken for this answer.
  port_->purge(true, false);
  qCDebug(lcModbus) << "tx" << Hex(frame.data(), n + 4);
  if (port_->write(frame.data(), n + 4) != n + 4) {
    qCWarning(lcModbus) << "write failed on" << port_->PortName();
    RxState = TRxState::Idle;
    ModbusTimer->stop();
    return false;
  }
  RxState = TRxState::AwaitingAnswer;
  ModbusTimer->start(kResponseTimeoutMs);
  return true;
}

void TModbusMaster::SetResponseHandler(TResponseHandler handler) {
  OnResponse = std::move(handler);
}

void TModbusMaster::ParkResponseHandler() {
  SavedResponse = std::move(OnResponse);
  OnResponse = nullptr;
}

void TModbusMaster::RestoreResponseHandler() {
  OnResponse = std::move(SavedResponse);
  SavedResponse = nullptr;
}

void TModbusMaster::ModbusComPortRxChar(int /*count*/) {
  if (!port_ || !ReportRxChar) return;
  // The gap rule stays armed under every answer: it ends what the length rule
  // does not (a damaged, over-long or odd answer) exactly as it always did.
  ModbusTimer->start(kFrameGapMs);
  // Read everything that is waiting, not just `count`: more may have arrived
  // since the signal was queued.
  std::array<uint8_t, 256> chunk{};
  for (;;) {
    const int64_t got = port_->read(chunk.data(), static_cast<int64_t>(chunk.size()));
    if (got <= 0) break;
    qCDebug(lcModbus) << "rx" << Hex(chunk.data(), static_cast<int>(got));
    for (int64_t i = 0; i < got; ++i) {
      const uint8_t byte = chunk[static_cast<size_t>(i)];
      switch (RxState) {
        case TRxState::AwaitingAnswer:
          RxBuffer[0] = byte;
          RxCount = 1;
          RxState = TRxState::Receiving;
          break;
        case TRxState::Receiving:
          // Bytes beyond the buffer are dropped; the CRC check then fails.
          if (RxCount < kRxBufferSize) RxBuffer[static_cast<size_t>(RxCount++)] = byte;
          break;
        case TRxState::Checking:
          break;
        default:  // nothing asked: noise or a late answer
          ModbusTimer->stop();
          RxState = TRxState::Idle;
          break;
      }
    }
  }
  // Everything waiting has been read: a frame that is whole now has no bytes
  // of its own waiting behind it. It is handled from the event loop rather
  // than inside the port's read notification: a handler sends the next
  // request (which purges the port) and may open a message box, and while the
  // notification runs the serial port reports no new bytes. Bytes that arrive
  // before then make the frame over-long, and the gap decides after all.
  if (RxState == TRxState::Receiving && !FrameGapOnly && AnswerIsWhole())
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (port_ && port_->isOpen() && RxState == TRxState::Receiving && !FrameGapOnly && AnswerIsWhole())
            CompleteFrame();
        },
        Qt::QueuedConnection);
}

bool TModbusMaster::AnswerIsWhole() const {
  const int expected = RegularAnswerLength(TxFunction, RxBuffer.data(), RxCount);
  return expected > 0 && RxCount == expected && CrcHolds(RxBuffer.data(), RxCount);
}

void TModbusMaster::ModbusTimerTimer() {
  if (!port_ || !port_->isOpen()) {
    ModbusTimer->stop();
    return;
  }
  switch (RxState) {
    case TRxState::Idle:
      ModbusTimer->stop();
      break;
    case TRxState::AwaitingAnswer:  // no byte within the response time-out
      ModbusTimer->stop();
      RxState = TRxState::Idle;
      qCDebug(lcModbus) << "time-out, repeat" << RetryCount;
      RepeatOrEnd();
      break;
    case TRxState::Receiving:  // the line has been quiet for the frame gap: the answer is complete
      CompleteFrame();
      break;
    default:
      RxState = TRxState::Idle;
      break;
  }
}

void TModbusMaster::CompleteFrame() {
  RxState = TRxState::Checking;
  ModbusTimer->stop();
  uint32_t flags = 0;
  if (!CrcHolds(RxBuffer.data(), RxCount)) flags |= kResultCrcError;
  if (RxBuffer[0] != static_cast<uint8_t>(SlaveAddress & 0xFF)) flags |= kResultWrongAddress;
  if (RxBuffer[1] != TxFunction)
    flags |= (RxBuffer[1] & 0x7F) == TxFunction ? kResultException : kResultWrongFunction;
  RxState = TRxState::Idle;
  if (!(flags & kResultCrcError)) {
    if (OnResponse) {
      // A copy: the handler may install another handler or close the port.
      TResponseHandler handler = OnResponse;
      handler(RxBuffer.data(), flags, RxCount);
    } else if (OnUnclaimedAnswer) {
      OnUnclaimedAnswer();
    }
  } else {
    qCDebug(lcModbus) << "crc error, repeat" << RetryCount;
    RepeatOrEnd();
  }
}

void TModbusMaster::RepeatOrEnd() {
  if (RetryCount != -1 && RetryCount < MaxRetries) {
    ++RetryCount;
    ResendRequest();
  }
  // Otherwise the transaction ends silently; the caller's guard timer decides.
}

void TModbusMaster::OnPortFailed(const QString& reason) {
  qCWarning(lcModbus) << "port failed:" << reason;
  ModbusTimer->stop();
  RxState = TRxState::Idle;
}
