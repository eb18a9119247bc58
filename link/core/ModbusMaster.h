#pragma once
// The one Modbus RTU master of the program. It sends one request at a time,
// collects the answer, checks it and hands it to the completion handler of
// whichever window talks to the device. An answer is complete as soon as the
// length its request implies has arrived and its CRC holds; anything else
// (unknown length, damaged or over-long answers) is complete once the line
// has been quiet for 25 ms.
// It knows nothing about registers: callers build the data part, keep the
// meaning of the exchange in their step code and decode the answer themselves.
//
// Everything runs on the GUI thread: the port's RxChar signal and the timer
// tick are ordinary events. Tests and the fuzzer may call ModbusComPortRxChar()
// and ModbusTimerTimer() directly instead of waiting for them.

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class IComPort;
class QTimer;

// (frame, flags, length): frame is the receive buffer, address byte first;
// flags the result flags below; length the received byte count including the
// two CRC bytes.
using TResponseHandler = std::function<void(const uint8_t* frame, uint32_t flags, int length)>;

// Where the reception of an answer stands (the design's values).
enum class TRxState : int32_t {
  Idle = 0,
  AwaitingAnswer = 1,  // request sent, no byte yet
  Receiving = 2,
  Checking = 3,  // the frame is complete and being checked
};

// Result flags handed to the handler.
enum TModbusResultFlag : uint32_t {
  kResultCrcError = 1,  // never reaches a handler: the request is repeated instead
  kResultWrongAddress = 2,
  kResultWrongFunction = 4,
  kResultException = 128,  // byte 1 is the function with bit 7 set, byte 2 the exception code
};

class TModbusMaster : public QObject {
  Q_OBJECT
 public:
  static constexpr int kRxBufferSize = 1024;  // no device answer comes close to it
  static constexpr int kMaxDataBytes = 253;   // 256-byte RTU frame minus address, function, CRC
  static constexpr int kRequestStoreSize = 263;
  static constexpr int kDefaultAddress = 68;
  // A device that has not started answering after 1000 ms never will.
  static constexpr int kResponseTimeoutMs = 1000;
  // End of frame for answers whose end their length does not tell (unknown
  // function, damaged or over-long answers, FrameGapOnly): 25 ms without a
  // byte. Far longer than the 3.5 character times of the standard (4.4 ms at
  // 9600 baud 8E2), but the USB adapters deliver bytes in bursts and the
  // devices pause inside long answers.
  static constexpr int kFrameGapMs = 25;

  explicit TModbusMaster(QObject* parent = nullptr);
  ~TModbusMaster() override;

  // The port the master talks through; not owned. May be null (then every
  // request is refused).
  void SetPort(IComPort* port);
  IComPort* Port() const { return port_; }

  // Prepares the master for a device at `address` and opens the port (even
  // parity, RxChar reporting when `flag`). Returns true when the port is open.
  // A port that cannot be opened is handed to OnOpenFailed and leaves the
  // master as it was, ready for the next attempt.
  bool OpenPort(int address, bool flag);
  // Stops the timer, removes the handler, purges and closes the port.
  void ClosePort();
  // Sends `function` with `n` data bytes. Returns false when there is no port,
  // the port cannot be opened, n is outside 0..253 or the write failed;
  // true when the frame was written. Opens the port on first use.
  bool SendRequest(uint8_t function, const uint8_t* data, int n);
  // Sends the last stored request again without resetting RetryCount.
  bool ResendRequest();
  void SetResponseHandler(TResponseHandler handler);
  // Sets the current handler aside (presence check borrowing the master) and
  // brings it back.
  void ParkResponseHandler();
  void RestoreResponseHandler();

  // The port reports `count` waiting bytes. When they complete a regular
  // answer (its length known from the request, its CRC valid) the answer is
  // handled from the event loop right after this call returns, without
  // waiting for the frame gap.
  void ModbusComPortRxChar(int count);
  // One tick of ModbusTimer: response time-out or end of frame.
  void ModbusTimerTimer();

  // Reports a port that cannot be opened (port name, reason). The window
  // shows it to the user; without it the failure is only logged.
  std::function<void(const QString& port, const QString& reason)> OnOpenFailed;

  int32_t SlaveAddress = kDefaultAddress;
  TRxState RxState = TRxState::Idle;
  int32_t RxCount = 0;
  std::array<uint8_t, kRxBufferSize> RxBuffer{};
  uint8_t TxFunction = 0;
  int32_t MaxRetries = 2;
  int32_t RetryCount = -1;  // -1: repeats off (after OpenPort, before the first request)
  bool ReportRxChar = true;
  // True: every answer waits for the 25 ms frame gap, as for an answer of
  // unknown length (setting FrameGapOnly, for adapters that split answers
  // oddly).
  bool FrameGapOnly = false;
  TResponseHandler OnResponse;
  TResponseHandler SavedResponse;
  // Called for an answer that arrives while no handler is installed.
  std::function<void()> OnUnclaimedAnswer;

  // The last request, kept for repeats.
  struct TLastRequest {
    uint8_t Function = 0;
    std::array<uint8_t, kRequestStoreSize> Data{};
    int32_t Length = 0;
  };
  TLastRequest LastRequest;

  // 1000 ms response time-out / 25 ms frame gap; single timer, restarted.
  QTimer* ModbusTimer = nullptr;

 private:
  bool Transmit(bool resetRetries);
  // True when the bytes received so far are exactly a regular answer with a
  // valid CRC.
  bool AnswerIsWhole() const;
  // Handles the answer in RxBuffer: flags, then the handler or a repeat.
  void CompleteFrame();
  void RepeatOrEnd();
  void OnPortFailed(const QString& reason);

  IComPort* port_ = nullptr;
};
