// Automatic detection in the selection window against the simulator: the
// entry of the connected model is preselected at start (remembered port,
// COMconfirmed) and behind "Automatisch starten".
#include <gtest/gtest.h>

#include <QListWidget>

#include "ComPort.h"
#include "CoreForm.h"
#include "LinkTestEnv.h"
#include "Messages.h"
#include "DeviceRecord.h"
#include "DeviceSession.h"
#include "ModbusForm.h"
#include "ProgramState.h"
#include "SimProcess.h"

namespace {

QString SelectedEntry(const TCoreForm& core) {
  const auto items = core.ListView1->selectedItems();
  return items.size() == 1 ? items[0]->text() : QString();
}

class AutoDetectE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UsePrivateSettings();
    State().Reset();
    SetMessageHook([this](const QString& text, QMessageBox::Icon) { messages << text; });
    Store("StartInfo", 0);  // no About window at start
  }
  void TearDown() override { SetMessageHook(nullptr); }

  ScopedEnv extra{"VESTRIN_EXTRA_PORTS", ""};
  TDeviceSession session{State(), DeviceRecord()};
  SimProcess sim;
  QStringList messages;
};

TEST_F(AutoDetectE2eTest, ConnectedKr71300IsSelectedAtStartAndOnRequest) {
  ASSERT_TRUE(sim.start({"--model", "KR71300"})) << sim.error().toStdString();
  Store("COMconfirmed", 1);
  ScopedEnv run("VESTRIN_PORT", sim.portPath().toLocal8Bit());
  // Created in the program's order: selection window, then its master.
  TCoreForm core;
  auto* modbus = new TModbusForm(session, &core);
  ASSERT_EQ(modbus->PortName, sim.portPath());
  core.show();

  // The start-up tick runs the detection and selects the model's entry.
  EXPECT_TRUE(WaitUntil([&] { return SelectedEntry(core) == "71300"; }));
  EXPECT_TRUE(WaitUntil([&] { return !modbus->ComPort()->isOpen(); }));  // closed afterwards
  EXPECT_EQ(sim.traffic().filter("RX fn=03 reg=3000").size(), 1);
  EXPECT_EQ(State().DeviceIdent.CodeHi, 2);

  // Again on request, from a list without selection.
  core.ListView1->clearSelection();
  EXPECT_TRUE(core.AutoDetectDevice());
  EXPECT_EQ(SelectedEntry(core), "71300");
  EXPECT_FALSE(modbus->ComPort()->isOpen());
  EXPECT_TRUE(State().ComConfirmed);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(AutoDetectE2eTest, UnknownDeviceCodeSelectsNothing) {
  ASSERT_TRUE(sim.start({"--model", "KR71300", "--code", "0x0A02"})) << sim.error().toStdString();
  ScopedEnv run("VESTRIN_PORT", sim.portPath().toLocal8Bit());
  TCoreForm core;
  new TModbusForm(session, &core);
  core.ListView1->clearSelection();
  EXPECT_FALSE(core.AutoDetectDevice());
  EXPECT_TRUE(core.ListView1->selectedItems().isEmpty());
  EXPECT_TRUE(State().ComConfirmed);  // a device did answer
}

}  // namespace
