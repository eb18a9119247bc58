// The KR71100 window against the simulated device on a pseudo-terminal:
// reads of newer and older devices in PC and DIP mode, a characteristic that
// ends early, writes in PC and DIP mode for both firmware generations, and
// a device that stops answering inside the characteristic block.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "DeviceStamp.h"
#include "DevicesTestEnv.h"
#include "Kr71100Form.h"
#include "Kr71100Tables.h"
#include "Kr71100Transfer.h"
#include "RecordHelpers.h"
#include "SimProcess.h"

namespace {

// The record as a file keeps it, plus what a file does not hold. MatchState
// is left out: it reports the last device met.
std::vector<uint8_t> EncodeForCompare() {
  TDeviceRecord r = DeviceRecord();
  r.MatchState = TMatchState::Matches;
  std::vector<uint8_t> b = EncodeKr71100Payload(r);
  // The operating mode and the sensor of the switch set are not part of the payload, so they are
  // added here; otherwise a broken read could change them unnoticed.
  b.push_back(static_cast<uint8_t>(DeviceRecord().Mode));
  b.push_back(DeviceRecord().DipSet.SensorCode);
  return b;
}

class Kr71100E2e : public ::testing::Test {
 protected:
  // The order matters: the environment needs the port of the running simulator, and the form is
  // created with the device row already selected. The startup tick is called directly instead of
  // waiting for a timer.
  void Start(const QStringList& args) {
    ASSERT_TRUE(sim.start(QStringList{"--model", "KR71100"} + args)) << sim.error().toStdString();
    env = std::make_unique<TDevicesTestEnv>(sim.portPath());
    State().SelectedDevice = kRowKR71100;
    form = env->Create<TKR71100Form>();
    form->onStartupTick();
  }
  // Takes things down in the reverse order of Start, so the simulator stops after the form and the
  // environment that use its port are gone.
  void TearDown() override {
    State().FileModified = false;
    form.reset();
    env.reset();
    EXPECT_TRUE(sim.stop());
  }
  // Idle only says that the transfer is over; whether it brought the right values is left to the
  // tests.
  bool Read() {
    form->loadFromDeviceButton->click();
    return WaitUntil([&] { return State().TransferState == TTransferState::Idle; });
  }
  // Presses "Im Gerät speichern" and starts the write in the popup.
  void Write() {
    // Armed before the click, so the confirmation still comes if the click does not return while
    // the popup is open. With the popup as context the timer does not fire once the popup is
    // destroyed.
    QTimer::singleShot(50, env->popup, [this] { env->popup->confirmStart(); });
    form->saveInDeviceButton->click();
  }
  bool WriteDone() {
    return WaitUntil([&] { return State().ComStep == 0 && !env->popup->IsBusy(); });
  }
  QString PopupText() const { return env->popup->Memo1->toPlainText(); }
  // Register writes the simulator received ("fn=06 reg=5207" ...).
  QStringList Writes() const {
    // Function numbers in the log are hexadecimal: fn=10 is function 16, the block write, and
    // fn=06 the write of a single register. Cutting fields 1 to 2 drops the leading "RX".
    QStringList out;
    for (const QString& line : sim.traffic())
      if (line.startsWith("RX fn=06") || line.startsWith("RX fn=10"))
        out << line.section(' ', 1, 2);
    return out;
  }
  // Reads the simulator received ("reg=5200 cnt=5" ...).
  QStringList Reads() const {
    QStringList out;
    for (const QString& line : sim.traffic())
      if (line.startsWith("RX fn=03")) out << line.section(' ', 2, 3);
    return out;
  }
  // Changing the index in code does not emit activated, which Qt keeps for the user's choice, so
  // the signal is sent by hand to make the form react.
  void PickSensorCode(uint8_t code) {
    const int item = form->ListedSensors().ItemForCode(code);
    ASSERT_GE(item, 0);
    form->sensorList->setCurrentIndex(item);
    emit form->sensorList->activated(item);
  }
  // Configuration registers (5000 on) whose value differs between two dumps.
  static QList<int> Changed(const QMap<int, int>& before, const QMap<int, int>& after) {
    // A register missing from the first dump counts as -1 and so as changed. Numbers below 5000
    // are left out.
    QList<int> out;
    for (auto it = after.begin(); it != after.end(); ++it)
      if (it.key() >= 5000 && before.value(it.key(), -1) != it.value()) out << it.key();
    return out;
  }
  void Pick(QComboBox* c, int item) {
    c->setCurrentIndex(item);
    emit c->activated(item);
  }

  // Members are destroyed from the bottom up, form before environment before simulator, the same
  // order TearDown uses.
  SimProcess sim;
  std::unique_ptr<TDevicesTestEnv> env;
  std::unique_ptr<TKR71100Form> form;
};

}  // namespace

TEST_F(Kr71100E2e, ReadOfANewerDeviceShowsWhatItHolds) {
  Start({"--serial",       "1234",      "--sensor",         "4",        "--connection", "3",
         "--range",        "-50:1200",  "--man-temp",       "21.5",     "--output",     "9",
         "--output-range", "4:20",      "--characteristic", "falling",  "--error",      "2",
         "--tag",          "TT 71",     "--sensor-text",    "MY CURVE", "--char-input", "mv",
         "--char-point",   "0=-40:1.5", "--char-points",    "10",       "--dip-sensor", "1"});
  ASSERT_TRUE(Read());
  const TDeviceRecord& r = DeviceRecord();
  EXPECT_EQ(r.SerialNo, 1234u);
  EXPECT_EQ(r.Firmware, 0x0210);
  // 1 is PC mode; the DIP test below expects 0.
  EXPECT_EQ(r.Mode, 1);
  EXPECT_EQ(r.Pc.SensorCode, 4);
  EXPECT_EQ(r.Pc.Connection, 3);
  EXPECT_EQ(r.Pc.ManTemp, 21.5f);
  EXPECT_EQ(r.Pc.Ausgang, 9);
  EXPECT_EQ(r.Pc.Kennlinie, 1);
  EXPECT_EQ(r.OutBegin, 4.0f);
  EXPECT_EQ(r.OutEnd, 20.0f);
  EXPECT_EQ(r.DipSet.SensorCode, 1);
  EXPECT_EQ(FixedTextToString(r.SensorText).trimmed(), "MY CURVE");
  EXPECT_EQ(r.CharInput, 1);
  EXPECT_EQ(r.CharTable[0].Temp, -40);
  EXPECT_EQ(r.CharTable[0].Value, 1.5f);
  // The end marker in place of point 10: ten points, the rest unused.
  EXPECT_LT(r.CharTable[9].Value, 1.0e36f);
  for (int k = 10; k < 21; ++k) {
    EXPECT_EQ(r.CharTable[k].Temp, 0) << k;
    EXPECT_EQ(r.CharTable[k].Value, 1.0e37f) << k;
  }
  EXPECT_EQ(form->tagEdit->text(), "TT 71");
  EXPECT_EQ(form->sensorList->currentText(), "Thermoelement Typ K");
  EXPECT_EQ(form->rangeStartEdit->value(), -50.0);
  EXPECT_EQ(form->rangeEndEdit->value(), 1200.0);
  EXPECT_EQ(form->outputList->currentIndex(), 9);
  EXPECT_EQ(form->outputBeginEdit->value(), 4.0);
  EXPECT_EQ(form->outputEndEdit->value(), 20.0);
  EXPECT_EQ(form->characteristicList->currentIndex(), 1);
  EXPECT_EQ(form->errorBehaviourList->currentIndex(), 2);
  EXPECT_FALSE(State().DeviceModified);
  EXPECT_FALSE(env->popup->IsBusy());
  const QStringList reads = Reads();
  // The last eleven reads are the chain itself; what comes before belongs to the presence check.
  // The 79 registers of 5300 are 13 ahead of the table and 22 groups of three: 21 points and a
  // closing end marker.
  EXPECT_EQ(reads.mid(reads.size() - 11),
            (QStringList{"reg=3002 cnt=10", "reg=3028 cnt=2", "reg=5100 cnt=11", "reg=5120 cnt=7",
                         "reg=5200 cnt=5", "reg=5206 cnt=2", "reg=5300 cnt=79", "reg=5220 cnt=1",
                         "reg=5226 cnt=2", "reg=5150 cnt=8", "reg=20 cnt=3"}));
  EXPECT_TRUE(Writes() == QStringList{"fn=06 reg=5001"}) << "a read writes nothing but the "
                                                            "presence handshake";
}

// Firmware 0x0150 gets a request for one register at 5200 where the newer one is asked for five.
// The output range is therefore not read but follows from the output: number 3 gives 0 to 10,
// replacing the 2 to 5 put in before.
TEST_F(Kr71100E2e, ReadOfAnOlderDeviceAsksForTheOutputWordAlone) {
  Start({"--firmware", "older", "--sensor", "1", "--output", "3"});
  // A range left from an earlier file must not survive the read.
  DeviceRecord().OutBegin = 2.0f;
  DeviceRecord().OutEnd = 5.0f;
  ASSERT_TRUE(Read());
  const TDeviceRecord& r = DeviceRecord();
  EXPECT_EQ(r.Firmware, 0x0150);
  EXPECT_EQ(r.Pc.Ausgang, 3);
  EXPECT_EQ(r.OutBegin, 0.0f);
  EXPECT_EQ(r.OutEnd, 10.0f);
  EXPECT_TRUE(Reads().contains("reg=5200 cnt=1"));
  EXPECT_FALSE(Reads().contains("reg=5200 cnt=5"));
}

TEST_F(Kr71100E2e, ReadInDipModeShowsTheSwitchSet) {
  // The PC set holds sensor 4 and the switch set sensor 1, so the name shown tells which of the
  // two the window took.
  Start({"--mode", "dip", "--sensor", "4", "--dip-sensor", "1", "--dip-connection", "1",
         "--dip-range", "0:200", "--dip-output", "3"});
  ASSERT_TRUE(Read());
  EXPECT_EQ(DeviceRecord().Mode, 0);
  EXPECT_EQ(form->sensorList->currentText(), "Pt 1000");
  EXPECT_EQ(form->rangeEndEdit->value(), 200.0);
  EXPECT_EQ(form->outputList->currentIndex(), 3);
}

struct TWriteCase {
  const char* name;
  const char* firmware;
  // The newer firmware takes 5200 as part of a block, the older one as a single register.
  const char* outputWrite;  // how 5200 goes out
};

// The fixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Kr71100E2eWrite : public Kr71100E2e, public ::testing::WithParamInterface<TWriteCase> {};

TEST_P(Kr71100E2eWrite, PcModeWritesTheWholeChainAndTheCommandLast) {
  Start({"--firmware", GetParam().firmware});
  ASSERT_TRUE(Read());  // the window lists what this device knows
  PickSensorCode(kKr71100CharacteristicCode);
  TDeviceRecord& r = DeviceRecord();
  SetFixedText(r.SensorText, "CURVE 2");
  // Ten points and eleven unused ones: point 9 is 20 * 9 = 180 degrees with 100 + 5 * 9 = 145, and
  // from point 10 on the value 1.0e37 marks the entry as unused.
  for (int k = 0; k < 21; ++k)
    r.CharTable[k] = {k < 10 ? 20 * k : 0, k < 10 ? 100.0f + 5 * k : 1.0e37f};
  form->rangeStartEdit->setValue(-20.0);
  form->rangeEndEdit->setValue(180.0);
  Pick(form->outputList, 2);
  Pick(form->characteristicList, 1);
  form->tagEdit->setText("TT 202");
  // setText does not emit textEdited, so the handler is called directly to carry the tag over from
  // the edit field.
  form->onTagEdited();
  // Taken after the read, so that the comparison shows the effect of the write alone.
  const QMap<int, int> held = sim.registers();
  const uint32_t before = ProgTimeStamp(QDateTime::currentDateTime());
  Write();
  ASSERT_TRUE(WriteDone());
  ASSERT_TRUE(sim.waitForLog("RX fn=06 reg=8212"));
  // Only registers of the chain changed.
  for (int reg : Changed(held, sim.registers())) {
    // The gaps are deliberate checks too: 5106, 5205 and 5206 lie between written blocks and must
    // keep their values.
    const bool inChain = (reg >= 5150 && reg <= 5157) || (reg >= 5100 && reg <= 5105) ||
                         (reg >= 5107 && reg <= 5110) || (reg >= 5200 && reg <= 5204) ||
                         reg == 5207 || (reg >= 5300 && reg <= 5378) || reg == 5002 ||
                         reg == 5003 || reg == 8212 || reg == 5001;  // 5001: presence check
    EXPECT_TRUE(inChain) << reg;
  }
  const QStringList writes = Writes();
  // The read at the start had its own presence check, so the list is cut at the last handshake and
  // what follows belongs to this write.
  EXPECT_EQ(writes.mid(writes.lastIndexOf("fn=06 reg=5001")),
            (QStringList{"fn=06 reg=5001", "fn=10 reg=5150", "fn=10 reg=5100", "fn=10 reg=5107",
                         GetParam().outputWrite, "fn=06 reg=5207", "fn=10 reg=5300",
                         "fn=10 reg=5002", "fn=06 reg=8212"}));
  const QMap<int, int> regs = sim.registers();
  EXPECT_EQ(regs.value(5100), kKr71100CharacteristicCode);
  EXPECT_EQ(SimProcess::toFloat(regs.value(5102), regs.value(5103)), -20.0f);
  EXPECT_EQ(SimProcess::toFloat(regs.value(5104), regs.value(5105)), 180.0f);
  // Characteristic 1 in the high byte, output 2 in the low byte.
  EXPECT_EQ(regs.value(5200), 0x0102);
  EXPECT_EQ(regs.value(5150), 'T' << 8 | 'T');
  // "TT 202" has six characters; the last of the eight tag registers must still be written, with
  // blanks.
  EXPECT_EQ(regs.value(5157), ' ' << 8 | ' ');
  EXPECT_EQ(regs.value(5300), 'C' << 8 | 'U');
  // A point takes three registers from 5313 on, temperature first and then the float. Point 9
  // starts at 5313 + 27 = 5340.
  EXPECT_EQ(regs.value(5313 + 3 * 9), 180);
  EXPECT_EQ(SimProcess::toFloat(regs.value(5314 + 3 * 9), regs.value(5315 + 3 * 9)), 145.0f);
  EXPECT_EQ(regs.value(5376), 0);
  // 0x7CF0BDC2 is 1.0e37 as a float: the group after the 21st point, 5313 + 3 * 21 = 5376, closes
  // the table with an end marker.
  EXPECT_EQ(regs.value(5377), 0x7CF0);
  EXPECT_EQ(regs.value(5378), 0xBDC2);
  const uint32_t stamp = static_cast<uint32_t>(regs.value(5002)) << 16 | regs.value(5003);
  EXPECT_GE(stamp, before);
  // The stamp is made during the write, so it cannot lie before the value noted above; the margin
  // of 120 leaves room for a slow run.
  EXPECT_LE(stamp, before + 120);
  // One save for the whole chain, set off by the command at its end.
  EXPECT_EQ(sim.dump().value("saves").toInt(), 1);

  // What was written reads back as the window held it.
  form->tagEdit->clear();
  // Emptied first, so the text found after the read must have come from the device.
  form->onTagEdited();
  State().DeviceModified = false;
  ASSERT_TRUE(Read());
  EXPECT_EQ(form->tagEdit->text(), "TT 202");
  EXPECT_EQ(DeviceRecord().CharTable[9].Value, 145.0f);
  EXPECT_EQ(DeviceRecord().CharTable[10].Value, 1.0e37f);
}

INSTANTIATE_TEST_SUITE_P(Firmware, Kr71100E2eWrite,
                         ::testing::Values(TWriteCase{"Newer", "newer", "fn=10 reg=5200"},
                                           TWriteCase{"Older", "older", "fn=06 reg=5200"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tag is the one setting that goes out in DIP mode. No read comes before, so the whole list of
// writes can be compared, with a single handshake at its head.
TEST_F(Kr71100E2e, WriteInDipModeWarnsAndSendsOnlyTheTag) {
  Start({"--mode", "dip"});
  form->tagEdit->setText("TT 9");
  form->onTagEdited();
  const QMap<int, int> held = sim.registers();
  Write();
  ASSERT_TRUE(WriteDone());
  ASSERT_EQ(env->messages.size(), 1u);
  EXPECT_TRUE(env->messages[0].startsWith("Die DIP-Schalter sind nicht auf PC-Modus"))
      << env->messages[0].toStdString();
  ASSERT_TRUE(sim.waitForLog("RX fn=10 reg=5150"));
  EXPECT_EQ(Writes(), (QStringList{"fn=06 reg=5001", "fn=10 reg=5150"}));
  const QMap<int, int> now = sim.registers();
  EXPECT_EQ(now.value(5150), 'T' << 8 | 'T');
  const QList<int> changed = Changed(held, now);
  // Without this the loop below would also pass if nothing had changed.
  EXPECT_TRUE(changed.contains(5150));
  for (int reg : changed)  // 5001: the presence check's handshake
    EXPECT_TRUE((reg >= 5150 && reg <= 5157) || reg == 5001) << "the tag alone, not " << reg;
}

TEST_F(Kr71100E2e, DeviceStoppingInTheCharacteristicLeavesTheWindowAsItWas) {
  Start({"--sensor", "4", "--tag", "REMOTE"});
  form->tagEdit->setText("LOCAL");
  form->onTagEdited();
  // Noted after the edit, so the comparison also protects the tag "LOCAL" that has not been sent
  // yet.
  const std::vector<uint8_t> before = EncodeForCompare();
  // Four requests of the presence check, six of the read chain, then silence
  // from the characteristic block on.
  ASSERT_TRUE(sim.control("answer-first 10"));
  form->loadFromDeviceButton->click();
  ASSERT_TRUE(WaitUntil([&] { return PopupText().contains("Kommunikationsfehler!"); }, 60000))
      << PopupText().toStdString();
  // Shows that the read did get as far as the characteristic. Sensor, tag and the other blocks
  // must therefore be kept apart until the chain has finished.
  EXPECT_TRUE(Reads().contains("reg=5300 cnt=79"));
  EXPECT_EQ(EncodeForCompare(), before) << "nothing of the broken read reaches the record";
  EXPECT_EQ(form->tagEdit->text(), "LOCAL");
  // The device had already reported sensor 4 when it fell silent, yet the list still shows the
  // sensor from before.
  EXPECT_EQ(form->sensorList->currentText(), "Pt 100");

  // The window stays usable: the next read works.
  env->popup->cancelOrClose();
  ASSERT_TRUE(sim.control("answer-first off"));
  ASSERT_TRUE(Read());
  EXPECT_EQ(form->tagEdit->text(), "REMOTE");
  EXPECT_EQ(form->sensorList->currentText(), "Thermoelement Typ K");
}

// The silent request is the sixth write of the chain: four answers go to the presence check and
// five to the writes before 5300. The block is sent here even though no characteristic sensor was
// picked.
TEST_F(Kr71100E2e, DeviceStoppingInTheCharacteristicWriteIsReported) {
  Start({});
  // Presence check, tag, set, extra rows, output, error; then silence.
  ASSERT_TRUE(sim.control("answer-first 9"));
  Write();
  ASSERT_TRUE(WaitUntil([&] { return PopupText().contains("Kommunikationsfehler!"); }, 60000));
  EXPECT_TRUE(Writes().contains("fn=10 reg=5300"));
  EXPECT_FALSE(sim.traffic().join('\n').contains("reg=8212")) << "no command after a failure";
  // The earlier writes were acknowledged, but without the command the device saves nothing.
  EXPECT_EQ(sim.dump().value("saves").toInt(), 0);
  EXPECT_TRUE(form->isEnabled());
}
