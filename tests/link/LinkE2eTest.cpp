// The device link against the simulated transmitter on a pseudo-terminal:
// the window's own QSerialPort, the master's timing and the presence check
// over a real line discipline, with the simulator's named faults.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "ComPort.h"
#include "LinkTestEnv.h"
#include "LinkTestUtil.h"
#include "Messages.h"
#include "DeviceRecord.h"
#include "DeviceSession.h"
#include "ModbusForm.h"
#include "PresenceCheck.h"
#include "ProgramState.h"
#include "SimProcess.h"
#include "TaggedTimer.h"

namespace {

struct Answer {
  QByteArray frame;
  uint32_t flags = 0;
};

class LinkE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UsePrivateSettings();
    State().Reset();
    SetMessageHook([this](const QString& text, QMessageBox::Icon) { messages << text; });
  }
  void TearDown() override {
    form.reset();
    SetMessageHook(nullptr);
  }
  // Starts a simulator and a communication window that uses its port.
  void Start(const QStringList& args) {
    ASSERT_TRUE(sim.start(args)) << sim.error().toStdString();
    ScopedEnv run("VESTRIN_PORT", sim.portPath().toLocal8Bit());
    form = std::make_unique<TModbusForm>(session);
    ASSERT_EQ(form->PortName, sim.portPath());
    QObject::connect(&timer1, &QTimer::timeout, [this] {
      if (timer1.Tag == TSelectionTick::PresenceGuard) PresenceGuardTick(timer1);
    });
  }
  // Sends a request and collects the handler calls until `ms` have passed.
  std::vector<Answer> Exchange(uint8_t fn, std::initializer_list<uint8_t> data, int ms = 4500) {
    std::vector<Answer> got;
    form->Session().SetResponseHandler([&got](const uint8_t* f, uint32_t flags, int n) {
      got.push_back({QByteArray(reinterpret_cast<const char*>(f), n), flags});
    });
    const std::vector<uint8_t> d(data);
    EXPECT_TRUE(form->Session().SendRequest(fn, d.data(), static_cast<int>(d.size())));
    // Runs past the last possible repeat (3 x 1000 ms) so that extra calls show.
    QElapsedTimer t;
    t.start();
    WaitUntil([&] { return t.elapsed() > ms; }, ms + 1000);
    form->Session().SetResponseHandler(nullptr);
    return got;
  }
  int Count(const QString& text) const {
    int n = 0;
    for (const QString& line : sim.traffic()) n += line.contains(text) ? 1 : 0;
    return n;
  }

  ScopedEnv extra{"VESTRIN_EXTRA_PORTS", ""};
  TDeviceSession session{State(), DeviceRecord()};
  SimProcess sim;
  std::unique_ptr<TModbusForm> form;
  TSelectionTimer timer1;
  QStringList messages;
};

TEST_F(LinkE2eTest, Kr71300IsIdentifiedAndComConfirmedWrittenOnlyOnChange) {
  Start({"--model", "KR71300"});
  ASSERT_TRUE(RunPresenceCheck(form->Session(), timer1));
  const TDeviceIdent& id = State().DeviceIdent;
  EXPECT_EQ(id.CodeLo, 2);
  EXPECT_EQ(id.CodeHi, 2);
  EXPECT_EQ(id.Firmware, 0x0312);
  EXPECT_EQ(id.PcMode, 1);
  EXPECT_TRUE(State().ComConfirmed);
  EXPECT_EQ(StoredValue("COMconfirmed").toString(), "1");
  EXPECT_TRUE(form->ComPort()->isOpen());
  const QStringList rx = sim.traffic().filter("RX ");
  ASSERT_EQ(rx.size(), 4) << rx.join('\n').toStdString();
  EXPECT_TRUE(rx[0].contains("fn=03 reg=3000 cnt=2"));
  EXPECT_TRUE(rx[1].contains("fn=03 reg=3028 cnt=1"));
  EXPECT_TRUE(rx[2].contains("fn=06 reg=5001"));
  EXPECT_TRUE(rx[3].contains("fn=03 reg=22 cnt=1"));

  // A second success leaves the stored value alone (the marker survives) ...
  Store("COMconfirmed", "marker");
  ASSERT_TRUE(RunPresenceCheck(form->Session(), timer1));
  EXPECT_EQ(StoredValue("COMconfirmed").toString(), "marker");
  // ... a failure writes it once more.
  ASSERT_TRUE(sim.control("silent on"));
  EXPECT_FALSE(RunPresenceCheck(form->Session(), timer1));
  EXPECT_FALSE(State().ComConfirmed);
  EXPECT_EQ(StoredValue("COMconfirmed").toString(), "0");
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LinkE2eTest, DeviceAnsweringOnlyTheCodeFailsAfterTheGuardWithTheCodeKept) {
  Start({"--model", "KR71500", "--answer-first", "1"});
  State().ComConfirmed = true;
  EXPECT_FALSE(RunPresenceCheck(form->Session(), timer1));
  EXPECT_EQ(State().DeviceIdent.CodeLo, 2);
  EXPECT_EQ(State().DeviceIdent.CodeHi, 4);
  EXPECT_EQ(State().DeviceIdent.Firmware, 0);
  EXPECT_FALSE(State().ComConfirmed);
  EXPECT_EQ(State().ComStep, 0);
  EXPECT_EQ(timer1.Tag, TSelectionTick::None);
  // The guard ended it, not an early exit: the firmware request went out
  // three times (two repeats after 1000 ms each) before the guard fired.
  EXPECT_EQ(Count("RX fn=03 reg=3028"), 3);
}

TEST_F(LinkE2eTest, ExceptionForRegister22KeepsPcModeAndSucceeds) {
  Start({"--model", "KR71300", "--no-mode-register"});
  State().DeviceIdent.PcMode = 0;
  EXPECT_TRUE(RunPresenceCheck(form->Session(), timer1));
  EXPECT_EQ(State().DeviceIdent.PcMode, 1);
  EXPECT_EQ(Count("RX fn=03 reg=22"), 1);
}

TEST_F(LinkE2eTest, DeviceInDipModeReportsPcModeZero) {
  Start({"--model", "KR71900", "--mode", "dip"});
  EXPECT_TRUE(RunPresenceCheck(form->Session(), timer1));
  EXPECT_EQ(State().DeviceIdent.PcMode, 0);
  EXPECT_EQ(State().DeviceIdent.CodeHi, 8);
}

TEST_F(LinkE2eTest, FaultyAnswersGetTheirFlagsOrRepeats) {
  Start({"--model", "KR71300"});
  // Another address: handed over with flag 2, not repeated.
  ASSERT_TRUE(sim.control("answer-address 69"));
  auto got = Exchange(3, {0x0B, 0xB8, 0x00, 0x02});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].flags, 2u);
  EXPECT_EQ(Count("RX fn=03 reg=3000"), 1);

  // Exception answer: flag 128 with the exception code, not repeated.
  ASSERT_TRUE(sim.control("answer-address off\nexception 5100:2"));
  got = Exchange(3, {0x13, 0xEC, 0x00, 0x01});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].flags, 128u);
  EXPECT_EQ(got[0].frame.left(3).toHex(), "448302");
  EXPECT_EQ(Count("RX fn=03 reg=5100"), 1);

  // Damaged CRC every time: three sendings, then silence, no handler call.
  ASSERT_TRUE(sim.control("exception off\nbad-crc-every 1"));
  got = Exchange(3, {0x0B, 0xB8, 0x00, 0x01});
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(Count("RX fn=03 reg=3000 cnt=1"), 3);

  // Half an answer, then nothing: a CRC failure and two unanswered repeats.
  ASSERT_TRUE(sim.control("bad-crc-every off\ndrop-mid 0"));
  got = Exchange(3, {0x0B, 0xD4, 0x00, 0x01});
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(Count("RX fn=03 reg=3028"), 3);
}

TEST_F(LinkE2eTest, LateAnswerIsTakenOnceAndTheSecondDropped) {
  Start({"--model", "KR71300", "--delay", "1500"});
  // The answer to the first sending arrives while the repeat waits; the
  // answer to the repeat comes when nothing is pending and is dropped.
  auto got = Exchange(3, {0x0B, 0xB8, 0x00, 0x02}, 5000);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].flags, 0u);
  EXPECT_EQ(got[0].frame.toHex(), WithCrc("44030402020000").toHex());
}

TEST_F(LinkE2eTest, VanishingPortEndsQuietlyAndIsReportedOnTheNextOpen) {
  Start({"--model", "KR71300"});
  ASSERT_TRUE(RunPresenceCheck(form->Session(), timer1));
  ASSERT_TRUE(sim.stop());
  // The line goes away under the open port. A pseudo-terminal shows it at the
  // next write, a USB adapter at once: either way the check fails without a
  // message and the port ends up closed.
  EXPECT_FALSE(RunPresenceCheck(form->Session(), timer1));
  EXPECT_FALSE(form->ComPort()->isOpen());
  if (messages.isEmpty()) {
    // Now the port cannot even be opened: one message naming it, no hang.
    EXPECT_FALSE(RunPresenceCheck(form->Session(), timer1));
  }
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(sim.portPath())) << messages[0].toStdString();
  EXPECT_FALSE(State().ComConfirmed);
  EXPECT_FALSE(form->Master().SavedResponse);
}

}  // namespace
