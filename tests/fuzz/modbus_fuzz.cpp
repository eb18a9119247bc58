// Feeds arbitrary byte streams into the Modbus master's receive path as
// answers to arbitrary requests, interleaved with timer ticks, turns of the
// event loop (which complete answers whose length and CRC are right),
// repeats, a vanishing port and handlers that chain the next request or
// close the port.
//
// Input: [function][length low][length high bit][data][kind: handler (bits 0-1), gap only (bit 2)], then operations:
//   op & 0xC0 == 0x00: the next (op & 0x3F) + 1 input bytes arrive on the line
//   op & 0xC0 == 0x40: op bit 0 clear: one ModbusTimer tick (time-out or end
//                      of frame); set: the calls the master queued run
//   op & 0xC0 == 0x80: the request is sent again (op bit 0: ResendRequest)
//   op & 0xC0 == 0xC0: the port vanishes (op bit 0 clear) or refuses to open
//
// The application, the port and the master live across inputs and are reset
// field by field: building them for every input spent most of the time in
// construction and in coverage bookkeeping of code that is not under test.
#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "../link/FakeComPort.h"
#include "ModbusMaster.h"
#include "PresenceSteps.h"
#include "ProgramState.h"

namespace {

// A property that does not hold names its line: the crash input alone does
// not say which of them failed.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "property failed: %s:%d\n", __FILE__, line);
  std::abort();
}

struct Input {
  const uint8_t* p;
  size_t n;
  size_t at = 0;
  bool Empty() const { return at >= n; }
  uint8_t Byte() { return at < n ? p[at++] : 0; }
};

struct Rig {
  TFakeComPort port;
  TModbusMaster master;
  Rig() {
    port.SetPortName("fuzz");
    master.SetPort(&port);
  }
  // Back to a master that has never sent: port closed, no handler, nothing
  // queued, repeats off.
  void Reset() {
    master.ClosePort();
    QCoreApplication::removePostedEvents(&master);
    master.SavedResponse = nullptr;
    master.SlaveAddress = TModbusMaster::kDefaultAddress;
    master.RxState = TRxState::Idle;
    master.RxCount = 0;
    master.TxFunction = 0;
    master.MaxRetries = 2;
    master.RetryCount = -1;
    master.ReportRxChar = true;
    master.FrameGapOnly = false;
    port.FailOpen = false;
    port.Written.clear();
    State().ComStep = 0;
  }
};

Rig* rig = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Timers need an event dispatcher on this thread.
  static QCoreApplication app(*argc, *argv);
  // The master's warnings about refused opens and failed writes would flood
  // the output and slow every run down.
  QLoggingCategory::setFilterRules(QStringLiteral("link.*=false"));
  rig = new Rig;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  rig->Reset();
  TFakeComPort& port = rig->port;
  TModbusMaster& master = rig->master;

  const uint8_t function = in.Byte();
  const int low = in.Byte();
  const int high = in.Byte() & 1;
  const int length = low + high * 256 - 1;  // -1 ... 510
  uint8_t request[512] = {};
  for (int i = 0; i < length && !in.Empty(); ++i) request[i] = in.Byte();
  const uint8_t kind = in.Byte();
  master.FrameGapOnly = (kind & 4) != 0;

  int calls = 0;
  master.SetResponseHandler([&](const uint8_t* frame, uint32_t flags, int n) {
    ++calls;
    Check(frame == master.RxBuffer.data());
    Check(n >= 2 && n <= TModbusMaster::kRxBufferSize);
    Check((flags & kResultCrcError) == 0);
    Check((flags & ~uint32_t{2 | 4 | 128}) == 0);
    switch (kind & 3) {
      case 0:  // read everything the handler is allowed to read
        for (int i = 0; i < n; ++i) (void)*(volatile const uint8_t*)(frame + i);
        break;
      case 1:  // the identification steps on whatever came
        State().ComStep = 1 + (frame[n - 1] % 5);
        if (auto next = PresenceAnswer(frame, flags, n))
          master.SendRequest(next->Function, next->Data.data(), 4);
        break;
      case 2:  // chain the same request again
        master.SendRequest(function, request, length);
        break;
      default:  // give the master away in the middle of a call
        master.ClosePort();
        break;
    }
  });

  const bool sent = master.SendRequest(function, request, length);
  Check(sent == (length >= 0 && length <= TModbusMaster::kMaxDataBytes));
  if (sent) Check(port.Written.size() == 1 && port.Written[0].size() == length + 4);

  while (!in.Empty()) {
    const uint8_t op = in.Byte();
    switch (op & 0xC0) {
      case 0x00: {
        QByteArray chunk;
        for (int i = 0; i <= (op & 0x3F) && !in.Empty(); ++i)
          chunk.append(static_cast<char>(in.Byte()));
        port.Inject(chunk);
        break;
      }
      case 0x40:
        if (op & 1)
          QCoreApplication::sendPostedEvents(&master, QEvent::MetaCall);
        else
          master.ModbusTimerTimer();
        break;
      case 0x80:
        if (op & 1)
          master.ResendRequest();
        else
          master.SendRequest(function, request, length);
        break;
      default:
        if (op & 1)
          port.FailOpen = !port.FailOpen;
        else if (port.isOpen())
          port.Vanish();
        break;
    }
    Check(master.RxCount >= 0 && master.RxCount <= TModbusMaster::kRxBufferSize);
    Check(master.RxState != TRxState::Checking);
    Check(master.RetryCount >= -1 && master.RetryCount <= master.MaxRetries);
  }
  // Every sending is a whole frame; a request goes out at most three times
  // per SendRequest (the first sending and two repeats).
  for (const QByteArray& frame : port.Written) Check(frame.size() >= 4 && frame.size() <= 257);
  Check(calls <= static_cast<int>(port.Written.size()));
  // The handler refers to this input's locals. Calls still queued are
  // dropped; the full pass after it lets Qt compact its queue, which would
  // otherwise grow with every input and make each turn slower.
  master.SetResponseHandler(nullptr);
  QCoreApplication::removePostedEvents(&master);
  QCoreApplication::sendPostedEvents();
  return 0;
}
