// The presence check over a scripted port: what it leaves behind in the
// program state, the settings and the master.
#include <gtest/gtest.h>

#include "FakeComPort.h"
#include "FakeTransmitter.h"
#include "LinkTestEnv.h"
#include "Messages.h"
#include "DeviceRecord.h"
#include "DeviceSession.h"
#include "ModbusForm.h"
#include "PresenceCheck.h"
#include "ProgramState.h"
#include "TaggedTimer.h"

namespace {

class PresenceCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UsePrivateSettings();
    State().Reset();
    SetMessageHook([this](const QString& text, QMessageBox::Icon) { messages << text; });
    port = new TFakeComPort;
    form.SetComPort(port);
    form.PortName = "fake0";
    port->SetPortName("fake0");
    port->Responder = [this](const QByteArray& r) { return device(r); };
    // The window's own guard, as in the selection window.
    QObject::connect(&timer1, &QTimer::timeout, [this] {
      if (timer1.Tag == TSelectionTick::PresenceGuard) PresenceGuardTick(timer1);
    });
    form.Session().SetResponseHandler([this](const uint8_t*, uint32_t, int) { ++windowHandlerCalls; });
  }
  void TearDown() override { SetMessageHook(nullptr); }

  ScopedEnv extra{"VESTRIN_EXTRA_PORTS", ""};
  TDeviceSession session{State(), DeviceRecord()};
  TModbusForm form{session};
  TFakeComPort* port = nullptr;
  TFakeTransmitter device;
  TSelectionTimer timer1;
  int windowHandlerCalls = 0;
  QStringList messages;
};

TEST_F(PresenceCheckTest, AnsweringDeviceIsIdentifiedAndTheMasterHandedBack) {
  State().TransferState = TTransferState::Running;
  EXPECT_TRUE(RunPresenceCheck(form.Session(), timer1));
  const TDeviceIdent& id = State().DeviceIdent;
  EXPECT_EQ(id.CodeLo, 2);
  EXPECT_EQ(id.CodeHi, 2);
  EXPECT_EQ(id.ExtHi, 0x00);
  EXPECT_EQ(id.ExtLo, 0x20);
  EXPECT_EQ(id.Firmware, 0x0312);
  EXPECT_EQ(id.PcMode, 1);
  EXPECT_EQ(device.Requests, 4);
  EXPECT_TRUE(State().ComConfirmed);
  EXPECT_EQ(StoredValue("COMconfirmed").toString(), "1");
  EXPECT_EQ(State().ComStep, 0);
  EXPECT_EQ(State().TransferState, TTransferState::Idle);
  EXPECT_EQ(timer1.Tag, TSelectionTick::None);
  EXPECT_FALSE(timer1.isActive());
  EXPECT_TRUE(port->isOpen());
  EXPECT_EQ(windowHandlerCalls, 0);
  // The window's handler is back in place.
  const uint8_t d[] = {0x0B, 0xB8, 0x00, 0x02};
  ASSERT_TRUE(form.Session().SendRequest(3, d, 4));
  EXPECT_TRUE(WaitUntil([this] { return windowHandlerCalls == 1; }));
}

TEST_F(PresenceCheckTest, NoPortConfiguredFailsWithoutTraffic) {
  State().ComConfirmed = true;
  form.PortName = "-";
  EXPECT_FALSE(RunPresenceCheck(form.Session(), timer1));
  EXPECT_EQ(device.Requests, 0);
  EXPECT_FALSE(State().ComConfirmed);
  EXPECT_EQ(StoredValue("COMconfirmed").toString(), "0");
  EXPECT_TRUE(form.Master().OnResponse);
}

TEST_F(PresenceCheckTest, PortThatCannotBeOpenedFailsAtOnceAndRestoresTheHandler) {
  State().ComConfirmed = true;
  port->FailOpen = true;
  EXPECT_FALSE(RunPresenceCheck(form.Session(), timer1));
  EXPECT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages.value(0).contains("fake0"));
  EXPECT_FALSE(State().ComConfirmed);
  EXPECT_FALSE(timer1.isActive());
  EXPECT_TRUE(form.Master().OnResponse);
  EXPECT_FALSE(form.Master().SavedResponse);
}

TEST_F(PresenceCheckTest, CheckStartedDuringACheckIsRefused) {
  bool nested = true;
  int nestedRuns = 0;
  // A timer firing inside the wait tries to start a second check.
  QTimer::singleShot(0, [&] {
    ++nestedRuns;
    nested = RunPresenceCheck(form.Session(), timer1);
  });
  EXPECT_TRUE(RunPresenceCheck(form.Session(), timer1));
  EXPECT_EQ(nestedRuns, 1);
  EXPECT_FALSE(nested);
  EXPECT_EQ(device.Requests, 4);
}

}  // namespace
