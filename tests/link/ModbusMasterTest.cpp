// The master against a scripted port. Timer ticks are driven by calling
// ModbusTimerTimer() directly, so every case is deterministic and fast.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <vector>

#include "Crc16.h"
#include "FakeComPort.h"
#include "LinkTestUtil.h"
#include "ModbusMaster.h"
#include "ProgramState.h"

namespace {

struct Call {
  QByteArray frame;
  uint32_t flags;
  int length;
};

class ModbusMasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    State().Reset();
    port.SetPortName("fake0");
    master.SetPort(&port);
    master.OnOpenFailed = [this](const QString& p, const QString& r) {
      openFailures.push_back(p + ": " + r);
    };
  }
  void InstallRecorder() {
    master.SetResponseHandler([this](const uint8_t* f, uint32_t flags, int n) {
      calls.push_back({QByteArray(reinterpret_cast<const char*>(f), n), flags, n});
    });
  }
  bool ReadRegs3000() {
    const uint8_t d[] = {0x0B, 0xB8, 0x00, 0x02};
    return master.SendRequest(3, d, 4);
  }
  // An answer arrives and the line falls quiet for the frame gap.
  void Answer(const QByteArray& bytes) {
    port.Inject(bytes);
    master.ModbusTimerTimer();
  }
  // Bytes arrive and the event loop runs, but no timer fires: what the master
  // does before a frame gap could have passed.
  void Arrive(const QByteArray& bytes) {
    port.Inject(bytes);
    QCoreApplication::sendPostedEvents();
  }
  bool Send(uint8_t function, const char* hexData) {
    const QByteArray d = QByteArray::fromHex(hexData);
    return master.SendRequest(function, reinterpret_cast<const uint8_t*>(d.constData()),
                              static_cast<int>(d.size()));
  }

  TFakeComPort port;
  TModbusMaster master;
  std::vector<Call> calls;
  std::vector<QString> openFailures;
};

TEST(Crc16Test, CatalogueCheckValues) {
  const auto* s = reinterpret_cast<const uint8_t*>("123456789");
  EXPECT_EQ(Crc16(s, 9, kCrcInitModbus), 0x4B37);
  EXPECT_EQ(Crc16(s, 9, kCrcInitFile), 0xBB3D);
  EXPECT_EQ(Crc16(nullptr, 0, kCrcInitModbus), 0xFFFF);
  // Continuing a CRC over a split buffer equals the CRC over the whole.
  EXPECT_EQ(Crc16(s + 4, 5, Crc16(s, 4, kCrcInitModbus)), 0x4B37);
}

TEST_F(ModbusMasterTest, RequestFrameOnTheWireAndTimerArmedForTheAnswer) {
  ASSERT_TRUE(ReadRegs3000());
  ASSERT_EQ(port.Written.size(), 1u);
  EXPECT_EQ(port.Written[0].toHex(' '), "44 03 0b b8 00 02 48 9f");
  EXPECT_EQ(port.LineSettings().Parity, TLineSettings::TParity::Even);
  EXPECT_EQ(master.RxState, TRxState::AwaitingAnswer);
  EXPECT_EQ(master.RetryCount, 0);
  EXPECT_EQ(master.TxFunction, 3);
  EXPECT_EQ(master.RxBuffer[0], 0xFF);
  EXPECT_TRUE(master.ModbusTimer->isActive());
  EXPECT_EQ(master.ModbusTimer->interval(), 1000);
  port.Inject(QByteArray::fromHex("44"));
  EXPECT_EQ(master.ModbusTimer->interval(), 25);
  EXPECT_EQ(master.RxState, TRxState::Receiving);
}

TEST_F(ModbusMasterTest, AnswersReachTheHandlerWithTheirFlags) {
  struct Case {
    const char* answer;
    uint32_t flags;
  };
  const Case cases[] = {
      {"4403020001", 0},   {"4503020001", 2},  // another address: still handed over
      {"4404020001", 4},                       // another function
      {"448302", 128},                         // exception answer
      {"458302", 2 | 128},
  };
  InstallRecorder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    calls.clear();
    port.Written.clear();
    ASSERT_TRUE(ReadRegs3000());
    Answer(WithCrc(c.answer));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].flags, c.flags);
    EXPECT_EQ(calls[0].frame, WithCrc(c.answer));
    EXPECT_EQ(master.RxState, TRxState::Idle);
    // Nothing is repeated for an answer that passed the CRC check.
    master.ModbusTimerTimer();
    EXPECT_EQ(port.Written.size(), 1u);
    EXPECT_FALSE(master.ModbusTimer->isActive());
  }
}

TEST_F(ModbusMasterTest, ExceptionAnswerIsNotRepeated) {
  InstallRecorder();
  ASSERT_TRUE(ReadRegs3000());
  Answer(WithCrc("448302"));
  for (int i = 0; i < 3; ++i) master.ModbusTimerTimer();
  EXPECT_EQ(port.Written.size(), 1u);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].flags, 128u);
  EXPECT_EQ(calls[0].frame[2], 2);  // the exception code
}

TEST_F(ModbusMasterTest, WrongCrcIsRepeatedTwiceThenSilence) {
  InstallRecorder();
  State().ComStep = 7;
  ASSERT_TRUE(ReadRegs3000());
  QByteArray bad = WithCrc("4403020001");
  bad[bad.size() - 1] = static_cast<char>(bad.back() ^ 0x01);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    Answer(bad);
    EXPECT_EQ(static_cast<int>(port.Written.size()), std::min(attempt + 1, 3));
  }
  // The repeats are the same frame as the first sending.
  EXPECT_EQ(port.Written[1], port.Written[0]);
  EXPECT_EQ(port.Written[2], port.Written[0]);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(master.RxState, TRxState::Idle);
  EXPECT_FALSE(master.ModbusTimer->isActive());
  EXPECT_EQ(State().ComStep, 7);  // the caller's guard decides
}

TEST_F(ModbusMasterTest, TimeOutIsRepeatedTwiceThenSilence) {
  InstallRecorder();
  ASSERT_TRUE(ReadRegs3000());
  for (int i = 0; i < 5; ++i) master.ModbusTimerTimer();
  EXPECT_EQ(port.Written.size(), 3u);
  EXPECT_EQ(master.RetryCount, 2);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(master.ModbusTimer->isActive());
  // A late answer after the silent end is read and dropped.
  port.Inject(WithCrc("4403020001"));
  master.ModbusTimerTimer();
  EXPECT_TRUE(calls.empty());
}

// Requests and their regular answers, delivered in pieces.
struct PiecewiseCase {
  const char* name;
  uint8_t function;
  const char* request;             // data bytes, hex
  std::vector<QByteArray> pieces;  // together the answer
  uint32_t flags;
};

std::vector<PiecewiseCase> RegularAnswers() {
  const QByteArray read = WithCrc("440304000102ff");
  std::vector<QByteArray> readBytes;
  for (char c : read) readBytes.emplace_back(1, c);
  const QByteArray writeSingle = WithCrc("4406138900ff");
  const QByteArray writeMultiple = WithCrc("441013ec0002");
  const QByteArray exception = WithCrc("448302");
  return {
      // The byte count is still missing after the first piece.
      {"read, count in the second piece",
       3,
       "0bb80002",
       {read.left(2), read.mid(2, 4), read.mid(6)},
       0},
      {"read, one byte at a time", 3, "0bb80002", readBytes, 0},
      {"read of no registers", 3, "0bb80000", {WithCrc("440300")}, 0},
      {"write single", 6, "138900ff", {writeSingle.left(3), writeSingle.mid(3)}, 0},
      {"write multiple",
       16,
       "13ec00020400010002",
       {writeMultiple.left(7), writeMultiple.mid(7)},
       0},
      {"exception", 3, "0bb80002", {exception.left(2), exception.mid(2)}, kResultException},
      {"another address", 3, "0bb80002", {WithCrc("4503020001")}, kResultWrongAddress},
  };
}

TEST_F(ModbusMasterTest, RegularAnswerIsHandledWhenItsLastByteArrives) {
  InstallRecorder();
  for (const PiecewiseCase& c : RegularAnswers()) {
    SCOPED_TRACE(c.name);
    calls.clear();
    port.Written.clear();
    State().ComStep = 9;
    ASSERT_TRUE(Send(c.function, c.request));
    QByteArray whole;
    for (size_t i = 0; i + 1 < c.pieces.size(); ++i) {
      Arrive(c.pieces[i]);
      whole += c.pieces[i];
      EXPECT_TRUE(calls.empty()) << "after " << whole.toHex().toStdString();
      EXPECT_EQ(master.RxState, TRxState::Receiving);
    }
    Arrive(c.pieces.back());
    whole += c.pieces.back();
    // No frame gap has passed: the length and the CRC alone made it whole.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].frame.toHex(' '), whole.toHex(' '));
    EXPECT_EQ(calls[0].length, whole.size());
    EXPECT_EQ(calls[0].flags, c.flags);
    EXPECT_EQ(master.RxState, TRxState::Idle);
    EXPECT_FALSE(master.ModbusTimer->isActive());
    // The gap that follows changes nothing: no second call, no repeat.
    master.ModbusTimerTimer();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(port.Written.size(), 1u);
    EXPECT_EQ(State().ComStep, 9);  // the handler, not the master, ends the step
  }
}

TEST_F(ModbusMasterTest, AnswerWhoseEndItsLengthDoesNotTellWaitsForTheGap) {
  struct Case {
    const char* name;
    uint8_t function;
    const char* request;
    std::vector<QByteArray> pieces;  // arrive back to back
    int calls;                       // after the gap
    uint32_t flags;
    size_t written;  // sendings after the gap (2: repeated)
  };
  QByteArray badCrc = WithCrc("440304000102ff");
  badCrc[badCrc.size() - 2] = static_cast<char>(badCrc[badCrc.size() - 2] ^ 0x40);
  const QByteArray read = WithCrc("4403020001");
  const Case cases[] = {
      {"wrong CRC", 3, "0bb80002", {badCrc.left(4), badCrc.mid(4)}, 0, 0, 2},
      // A whole answer and then one byte more before it was looked at.
      {"over-long, one piece", 3, "0bb80001", {read + QByteArray(1, '\x5a')}, 0, 0, 2},
      {"over-long, late byte", 3, "0bb80001", {read, QByteArray(1, '\x5a')}, 0, 0, 2},
      // An exception answer with a data byte more than the standard one: its
      // first five bytes fail the CRC, the gap hands it over as before.
      {"split exception",
       3,
       "0bb80002",
       {WithCrc("44830200").left(3), WithCrc("44830200").mid(3)},
       1,
       kResultException,
       1},
      // Fewer bytes than the count announces, yet a valid CRC: handed over
      // after the gap, as before.
      {"shorter than its count", 3, "0bb80002", {WithCrc("44030400")}, 1, 0, 1},
      // The download functions: no length to go by.
      {"function 101", 101, "08600080", {WithCrc("4465")}, 1, 0, 1},
      {"function 102", 102, "3008", {WithCrc("44663008")}, 1, 0, 1},
      {"another function", 3, "0bb80002", {WithCrc("4404020001")}, 1, kResultWrongFunction, 1},
  };
  InstallRecorder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    port.Written.clear();
    ASSERT_TRUE(Send(c.function, c.request));
    QByteArray whole;
    for (const QByteArray& piece : c.pieces) {
      port.Inject(piece);
      whole += piece;
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(master.RxState, TRxState::Receiving);
    EXPECT_TRUE(master.ModbusTimer->isActive());
    EXPECT_EQ(master.ModbusTimer->interval(), TModbusMaster::kFrameGapMs);
    master.ModbusTimerTimer();
    ASSERT_EQ(static_cast<int>(calls.size()), c.calls);
    if (c.calls) {
      EXPECT_EQ(calls[0].flags, c.flags);
      EXPECT_EQ(calls[0].frame, whole);
    }
    EXPECT_EQ(port.Written.size(), c.written);
    if (c.written == 2) {
      EXPECT_EQ(port.Written[1], port.Written[0]);
    }
  }
}

TEST_F(ModbusMasterTest, FrameGapOnlyWaitsForTheGapAlsoForRegularAnswers) {
  InstallRecorder();
  master.FrameGapOnly = true;
  ASSERT_TRUE(ReadRegs3000());
  const QByteArray answer = WithCrc("440304000102ff");
  Arrive(answer.left(5));
  Arrive(answer.mid(5));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(master.RxState, TRxState::Receiving);
  EXPECT_EQ(master.ModbusTimer->interval(), TModbusMaster::kFrameGapMs);
  master.ModbusTimerTimer();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].frame, answer);
  EXPECT_EQ(calls[0].flags, 0u);
  // Damaged answers are repeated as ever.
  calls.clear();
  ASSERT_TRUE(ReadRegs3000());
  QByteArray bad = answer;
  bad[3] = 0x7F;
  Answer(bad);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(port.Written.size(), 3u);
}

TEST_F(ModbusMasterTest, GoodAnswerWithoutHandlerIsReportedAsUnclaimed) {
  int unclaimed = 0;
  master.OnUnclaimedAnswer = [&] { ++unclaimed; };
  ASSERT_TRUE(ReadRegs3000());
  Answer(WithCrc("4403020001"));
  EXPECT_EQ(unclaimed, 1);
}

TEST_F(ModbusMasterTest, DataLengthIsLimitedTo253Bytes) {
  std::vector<uint8_t> data(300, 0x11);
  EXPECT_FALSE(master.SendRequest(16, data.data(), 254));
  EXPECT_TRUE(port.Written.empty());
  EXPECT_FALSE(master.ResendRequest());  // a refused request is not repeated either
  EXPECT_TRUE(port.Written.empty());
  EXPECT_FALSE(master.SendRequest(16, data.data(), -1));
  EXPECT_FALSE(master.SendRequest(16, nullptr, 4));
  EXPECT_TRUE(port.Written.empty());
  ASSERT_TRUE(master.SendRequest(16, data.data(), 253));
  ASSERT_EQ(port.Written.size(), 1u);
  EXPECT_EQ(port.Written[0].size(), 257);
  EXPECT_TRUE(master.SendRequest(17, nullptr, 0));
  EXPECT_EQ(port.Written[1].size(), 4);
}

TEST_F(ModbusMasterTest, ShortAndOversizedFramesFailTheCrcCheck) {
  InstallRecorder();
  // One byte has no CRC; of all two-byte frames only FF FF passes.
  ASSERT_TRUE(ReadRegs3000());
  Answer(QByteArray::fromHex("44"));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(port.Written.size(), 2u);
  Answer(QByteArray::fromHex("ffff"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].length, 2);
  EXPECT_EQ(calls[0].flags, 2u | 4u);
  // More than the buffer holds: the rest is dropped, the frame fails, repeat.
  calls.clear();
  ASSERT_TRUE(ReadRegs3000());
  QByteArray huge = WithCrc("4403");
  huge.append(QByteArray(1500, '\x5a'));
  Answer(huge);
  EXPECT_EQ(master.RxCount, TModbusMaster::kRxBufferSize);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(master.RetryCount, 1);
}

TEST_F(ModbusMasterTest, BytesWhileIdleAreDroppedAndStaleInputIsPurgedBeforeSending) {
  InstallRecorder();
  ASSERT_TRUE(master.OpenPort(68, true));
  port.Inject(WithCrc("4403020001"));
  EXPECT_EQ(master.RxState, TRxState::Idle);
  EXPECT_FALSE(master.ModbusTimer->isActive());
  EXPECT_TRUE(calls.empty());
  // A stale answer waiting in the driver must not become the next answer.
  port.Preload(WithCrc("4403020999"));
  ASSERT_TRUE(ReadRegs3000());
  EXPECT_EQ(port.bytesAvailable(), 0);
  Answer(WithCrc("4403020001"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].frame, WithCrc("4403020001"));
}

TEST_F(ModbusMasterTest, OpenPortSetsFieldsAndLeavesRepeatsOffUntilTheFirstRequest) {
  ASSERT_TRUE(master.OpenPort(68, true));
  EXPECT_EQ(master.SlaveAddress, 68);
  EXPECT_EQ(master.MaxRetries, 2);
  EXPECT_EQ(master.RetryCount, -1);
  EXPECT_EQ(master.ModbusTimer->interval(), 1000);
  // Reopening an open port touches only the fields.
  ASSERT_TRUE(master.OpenPort(68, true));
  EXPECT_EQ(port.OpenCount, 1);
  // Repeats are off until SendRequest: a resend that times out is not repeated.
  ASSERT_TRUE(ReadRegs3000());
  ASSERT_TRUE(master.OpenPort(68, true));
  EXPECT_EQ(master.RxState, TRxState::Idle);
  ASSERT_TRUE(master.ResendRequest());
  master.ModbusTimerTimer();
  master.ModbusTimerTimer();
  EXPECT_EQ(port.Written.size(), 2u);
}

TEST_F(ModbusMasterTest, PortThatCannotBeOpenedIsReportedAndTheMasterStaysUsable) {
  port.FailOpen = true;
  EXPECT_FALSE(ReadRegs3000());
  EXPECT_TRUE(port.Written.empty());
  ASSERT_EQ(openFailures.size(), 1u);
  EXPECT_EQ(openFailures[0], "fake0: no such device");
  EXPECT_FALSE(master.ModbusTimer->isActive());
  port.FailOpen = false;
  EXPECT_TRUE(ReadRegs3000());
  EXPECT_EQ(port.Written.size(), 1u);
}

TEST_F(ModbusMasterTest, VanishedPortEndsTheTransactionAndReopensOnTheNextRequest) {
  InstallRecorder();
  ASSERT_TRUE(ReadRegs3000());
  port.Inject(QByteArray::fromHex("440302"));
  port.Vanish();
  EXPECT_EQ(master.RxState, TRxState::Idle);
  EXPECT_FALSE(master.ModbusTimer->isActive());
  master.ModbusTimerTimer();  // a tick already queued does no harm
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(ReadRegs3000());
  EXPECT_EQ(port.OpenCount, 2);
  Answer(WithCrc("4403020001"));
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ModbusMasterTest, HandlerMayReplaceItselfOrCloseThePort) {
  int second = 0;
  master.SetResponseHandler([&](const uint8_t*, uint32_t, int) {
    master.SetResponseHandler([&](const uint8_t*, uint32_t, int) { ++second; });
    master.ClosePort();
  });
  ASSERT_TRUE(ReadRegs3000());
  Answer(WithCrc("4403020001"));
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(master.OnResponse);  // ClosePort removed the handler
}

TEST_F(ModbusMasterTest, ParkedHandlerComesBack) {
  int first = 0, borrowed = 0;
  master.SetResponseHandler([&](const uint8_t*, uint32_t, int) { ++first; });
  master.ParkResponseHandler();
  EXPECT_FALSE(master.OnResponse);
  master.SetResponseHandler([&](const uint8_t*, uint32_t, int) { ++borrowed; });
  ASSERT_TRUE(ReadRegs3000());
  Answer(WithCrc("4403020001"));
  master.RestoreResponseHandler();
  EXPECT_FALSE(master.SavedResponse);
  ASSERT_TRUE(ReadRegs3000());
  Answer(WithCrc("4403020001"));
  EXPECT_EQ(borrowed, 1);
  EXPECT_EQ(first, 1);
}

TEST_F(ModbusMasterTest, ClosePortStopsEverything) {
  InstallRecorder();
  ASSERT_TRUE(ReadRegs3000());
  master.ClosePort();
  EXPECT_FALSE(port.isOpen());
  EXPECT_FALSE(master.ModbusTimer->isActive());
  EXPECT_FALSE(master.OnResponse);
  EXPECT_EQ(port.CloseCount, 1);
}

}  // namespace
