// The K38R71400 window against the simulated device on a pseudo-terminal:
// a read of the configuration word and of the switch word, a save with all
// switches OFF, a save stopped by a switch that is ON, a save to a device of
// another model and a save without a port.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "DeviceStamp.h"
#include "DevicesTestEnv.h"
#include "K38r71400Form.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "SimProcess.h"

namespace {

QString C(int t) { return QString::number(t) + QStringLiteral(" °C"); }

// Pt 1000, 3-wire, 50 ... 150 °C, 4 ... 20 mA, falling, low.
constexpr uint32_t kConfigured = 1u | 1u << 3 | 11u << 5 | 13u << 10 | 1u << 16 | 1u << 18 | 1u << 19;

// Compared as a whole with the question the window asks, so the line breaks and the line with a
// single blank count too.
const QString kSwitchMessage = QString::fromUtf8(
    "Die DIP-Schalter sind nicht alle auf OFF,\n"
    "Sie können so keine Einstellungen am Gerät vornehmen.\n"
    " \n"
    "Schalten Sie alle DIP-Schalter auf OFF\n"
    "und starten Sie die Übertragung neu!");

// Fixture for one window and one simulator per test. Start() launches the simulator first, because
// its port path is known only then, and hands that to Open(). The window uses the environment and
// the environment the port, so they are taken down in the opposite order.
class K38r71400E2e : public ::testing::Test {
 protected:
  // Starts the simulator with `args` and a K38R71400 window on its port.
  void Start(const QStringList& args) {
    ASSERT_TRUE(sim.start(args)) << sim.error().toStdString();
    Open(sim.portPath());
  }
  void Open(const QString& port) {
    // The environment comes first, then the selected row, then the window, which is created for
    // that row. The startup tick is called directly, so the test does not wait for a timer.
    env = std::make_unique<TDevicesTestEnv>(port);
    State().SelectedDevice = kRowK38R71400;
    form = env->Create<TK38R71400Form>();
    form->onStartupTick();
  }
  void TearDown() override {
    State().FileModified = false;
    form.reset();
    env.reset();
    // A test that calls only Open() never starts the simulator, so there is nothing to stop.
    if (sim.isRunning()) {
      EXPECT_TRUE(sim.stop());
    }
  }
  bool Read() {
    // Idle is also reached after a failed transfer, as the test without a port shows. A true
    // result therefore means only that the transfer has ended, and the tests go on to check the
    // values.
    form->loadFromDeviceButton->click();
    return WaitUntil([&] { return State().TransferState == TTransferState::Idle; });
  }
  QString PopupText() const { return env->popup->Memo1->toPlainText(); }
  // Register writes the simulator received ("fn=10 reg=5004" ...).
  QStringList Writes() const {
    QStringList out;
    // Function numbers are logged in hex, so "10" is function 16, while registers are decimal.
    // Fields 1 and 2 of a line are kept and the rest, such as counts, is dropped; the order of the
    // list is the order of arrival.
    for (const QString& line : sim.traffic())
      if (line.startsWith("RX fn=06") || line.startsWith("RX fn=10"))
        out << line.section(' ', 1, 2);
    return out;
  }

  SimProcess sim;
  std::unique_ptr<TDevicesTestEnv> env;
  std::unique_ptr<TK38R71400Form> form;
};

}  // namespace

TEST_F(K38r71400E2e, ReadShowsTheConfigurationWord) {
  // The switches stay off, so the window has to show the stored word. Start code 11 is 11 * 25 -
  // 225 = 50 °C and end code 13 is 13 * 25 - 175 = 150 °C.
  Start({"--model", "K38R71400", "--serial", "1234", "--config-word",
         QString::number(kConfigured), "--tag", "TT 14", "--stamp", "777"});
  ASSERT_TRUE(Read());
  const TDeviceRecord& r = DeviceRecord();
  EXPECT_EQ(r.SerialNo, 1234u);
  EXPECT_EQ(FixedTextToString(r.DeviceText), "K38R71400");
  EXPECT_EQ(r.Firmware, 0x0312);
  EXPECT_EQ(r.Word3029, 0x1120);
  EXPECT_EQ(r.Info20, 0u);
  EXPECT_EQ(r.ProgStamp, 777u);
  EXPECT_EQ(r.DipWord, kConfigured);
  EXPECT_EQ(form->tagEdit->text(), "TT 14");
  EXPECT_EQ(form->sensorGroup->ItemText(), "Pt 1000");
  EXPECT_EQ(form->compensationGroup->ItemText(), "3-Leiter");
  EXPECT_EQ(form->rangeStartList->currentText(), C(50));
  EXPECT_EQ(form->rangeEndList->currentText(), C(150));
  EXPECT_EQ(form->outputGroup->ItemIndex(), 1);
  EXPECT_EQ(form->characteristicGroup->ItemIndex(), 1);
  EXPECT_EQ(form->errorBehaviourGroup->ItemText(), "4 mA");
  // Filling the controls from the device must not count as a change by the user.
  EXPECT_FALSE(State().DeviceModified);
  // Read only: the identification handshake is the one write.
  EXPECT_EQ(Writes(), QStringList{"fn=06 reg=5001"});
}

TEST_F(K38r71400E2e, ReadWithASwitchOnShowsTheSwitches) {
  // Typ K (S1-3), "extern" (S1-4), 0 °C (start code 9: S1-6, S1-9),
  // 100 °C (end code 11: S2-1, S2-2, S2-4), 0 ... 10 V (S2-8).
  Start({"--model", "K38R71400", "--config-word", QString::number(kConfigured), "--switches",
         "S1-3,S1-4,S1-6,S1-9,S2-1,S2-2,S2-4,S2-8"});
  ASSERT_TRUE(Read());
  // S1 switches are bits 0 to 9 and S2 switches bits 10 to 19. S2-8 is thus bit 17, the upper bit
  // of the output field, which gives output 2. The stored word differs in sensor, range and
  // output, so a window that used it would fail below.
  EXPECT_EQ(DeviceRecord().Info20, 4u | 8u | 32u | 256u | (1u | 2u | 8u | 128u) << 10);
  EXPECT_EQ(form->sensorGroup->ItemText(), "Typ K");
  EXPECT_EQ(form->compensationGroup->ItemText(), "extern");
  EXPECT_EQ(form->rangeStartList->currentText(), C(0));
  EXPECT_EQ(form->rangeEndList->currentText(), C(100));
  EXPECT_EQ(form->outputGroup->ItemIndex(), 2);
}

TEST_F(K38r71400E2e, SaveWithAllSwitchesOffWritesWordTagStampAndCommand) {
  Start({"--model", "K38R71400"});
  // The sensor has to be chosen first: 1000 and 1375 °C exist only in the lists of this sensor.
  form->sensorGroup->SetItemIndex(4);  // Typ K
  form->rangeStartList->setCurrentText(C(1000));
  // Qt emits activated() only for a choice made by the user, not for setCurrentText(), so the test
  // sends it itself.
  emit form->rangeStartList->activated(form->rangeStartList->currentIndex());
  form->rangeEndList->setCurrentText(C(1375));
  emit form->rangeEndList->activated(form->rangeEndList->currentIndex());
  form->errorBehaviourGroup->SetItemIndex(1);
  form->tagEdit->setText("TT 202");
  // Called by hand for the same reason: setText() does not emit the signal for user edits.
  form->onTagEdited();
  const uint32_t word = form->ComputeConfigWord();
  EXPECT_EQ(word, 4u | 31u << 5 | 62u << 10 | 1u << 19);
  const uint32_t before = ProgTimeStamp(QDateTime::currentDateTime());
  form->saveInDeviceButton->click();  // no start question for this model
  ASSERT_TRUE(WaitUntil([&] { return State().ComStep == 0 && !env->popup->IsBusy(); }));
  // The log of the other process can lag behind the window, so the test waits for the last write
  // before it compares the list.
  ASSERT_TRUE(sim.waitForLog("RX fn=06 reg=8212"));
  // After the identification handshake: word, tag, time stamp, command.
  EXPECT_EQ(Writes(), (QStringList{"fn=06 reg=5001", "fn=10 reg=5004", "fn=10 reg=5150",
                                   "fn=10 reg=5002", "fn=06 reg=8212"}));
  const QMap<int, int> regs = sim.registers();
  EXPECT_EQ(static_cast<uint32_t>(regs.value(5004)) << 16 | regs.value(5005), word);
  EXPECT_EQ(regs.value(5150), 'T' << 8 | 'T');
  // Register 5157 is the last of the eight tag registers. "TT 202" fills three, and the rest must
  // be blanks, so that no remains of a longer tag stay in the device.
  EXPECT_EQ(regs.value(5157), ' ' << 8 | ' ');
  const uint32_t stamp = static_cast<uint32_t>(regs.value(5002)) << 16 | regs.value(5003);
  EXPECT_GE(stamp, before);
  // The stamp is taken during the save, so it may be somewhat later than the value noted before
  // the click.
  EXPECT_LE(stamp, before + 120);
  EXPECT_EQ(sim.dump().value("saves").toInt(), 1);
  EXPECT_EQ(regs.value(20), 0);
  EXPECT_EQ(regs.value(21), 0) << "the switch word is never written";
  EXPECT_TRUE(env->questions.empty());
}

TEST_F(K38r71400E2e, SaveWithASwitchOnShowsTheMessageAndWritesNothing) {
  // S2-10 is bit 19, the highest switch. It is also the bit for the error behaviour, which is why
  // the read at the end shows item 1.
  Start({"--model", "K38R71400", "--switches", "S2-10"});
  form->saveInDeviceButton->click();
  // The message arrives as a question in the environment, after the switch word has been read.
  // Waiting for the transfer state alone could end before the transfer has begun.
  ASSERT_TRUE(WaitUntil([&] { return !env->questions.empty(); }));
  EXPECT_EQ(env->questions, std::vector<QString>{kSwitchMessage});
  EXPECT_FALSE(env->popup->isVisible());
  EXPECT_EQ(State().ComStep, 0);
  EXPECT_EQ(Writes(), QStringList{"fn=06 reg=5001"}) << "only the identification handshake";
  EXPECT_TRUE(sim.traffic().join('\n').contains("RX fn=03 reg=20 cnt=2"));
  // The device still answers reads and the window can read it.
  ASSERT_TRUE(Read());
  EXPECT_EQ(form->errorBehaviourGroup->ItemIndex(), 1);
}

TEST_F(K38r71400E2e, SaveToAnotherModelWritesNothing) {
  Start({"--model", "KR71300"});
  form->saveInDeviceButton->click();
  // The failure shows only in the popup text, and the wait gets a longer limit of its own. The
  // handshake write is sent before the model is known, so it appears here too; the configuration
  // and the command must not.
  ASSERT_TRUE(WaitUntil([&] { return PopupText().contains("Kommunikationsfehler!"); }, 60000))
      << PopupText().toStdString();
  EXPECT_EQ(Writes(), QStringList{"fn=06 reg=5001"}) << "only the identification handshake";
  EXPECT_FALSE(sim.traffic().join('\n').contains("reg=5004"));
  EXPECT_FALSE(sim.traffic().join('\n').contains("reg=8212"));
}

TEST_F(K38r71400E2e, SaveWithoutAPortReportsTheFailure) {
  // No simulator is started and the port name is empty. The failure must still end in the idle
  // state with a popup that can be closed, or the window would stay blocked.
  Open(QString());
  form->saveInDeviceButton->click();
  ASSERT_TRUE(WaitUntil([&] { return PopupText().contains("Kommunikationsfehler!"); }, 60000))
      << PopupText().toStdString();
  EXPECT_EQ(State().TransferState, TTransferState::Idle);
  env->popup->cancelOrClose();
  EXPECT_TRUE(WaitUntil([&] { return !env->popup->isVisible(); }));
}
