// The master against a scripted port. Timer ticks are driven by calling
// ModbusTimerTimer() directly, so every case is deterministic and fast.
#include <gtest/gtest.h>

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
  EXPECT_EQ(master.RxState, 1);
  EXPECT_EQ(master.RetryCount, 0);
  EXPECT_EQ(master.TxFunction, 3);
  EXPECT_EQ(master.RxBuffer[0], 0xFF);
  EXPECT_TRUE(master.ModbusTimer->isActive());
  EXPECT_EQ(master.ModbusTimer->interval(), 1000);
  port.Inject(QByteArray::fromHex("44"));
  EXPECT_EQ(master.ModbusTimer->interval(), 25);
  EXPECT_EQ(master.RxState, 2);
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
    EXPECT_EQ(master.RxState, 0);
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
  EXPECT_EQ(master.RxState, 0);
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

TEST_F(ModbusMasterTest, GoodAnswerWithoutHandlerEndsTheStep) {
  State().ComStep = 5;
  ASSERT_TRUE(ReadRegs3000());
  Answer(WithCrc("4403020001"));
  EXPECT_EQ(State().ComStep, 0);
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
  EXPECT_EQ(master.RxState, 0);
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
  EXPECT_EQ(master.RxState, 0);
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
  EXPECT_EQ(master.RxState, 0);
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
