// The K38R72100 window against the simulated device on a pseudo-terminal:
// a read, a device of another model, writes through the write-enable cycle
// with and without a sensor-set download, a device that keeps refusing the
// tag, and a write to a device of another model.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "DevicesTestEnv.h"
#include "K38r72100Form.h"
#include "K38r72100Transfer.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "SensorSetDownload.h"
#include "SimProcess.h"

namespace {

class K72E2e : public ::testing::Test {
 protected:
  void Start(QStringList args) {
    ASSERT_TRUE(dir.isValid());
    memoryPath = dir.filePath("memory.bin");
    args << "--dump-memory" << memoryPath;
    ASSERT_TRUE(sim.start(args)) << sim.error().toStdString();
    env = std::make_unique<TDevicesTestEnv>(sim.portPath());
    State().SelectedDevice = kRowK38R72100;
    form = env->Create<TK38R72100Form>();
    form->onStartupTick();
  }
  void TearDown() override {
    State().FileModified = false;
    form.reset();
    env.reset();
    EXPECT_TRUE(sim.stop());
  }
  bool Read() {
    form->loadFromDeviceButton->click();
    return WaitUntil([&] { return State().TransferState == TTransferState::Idle; });
  }
  // The model writes at once: no question, no presence wait beyond the check.
  bool Write(int timeoutMs = 30000) {
    form->saveInDeviceButton->click();
    return WaitUntil([&] { return State().ComStep == 0 && !env->popup->IsBusy(); }, timeoutMs);
  }
  QString PopupText() const { return env->popup->Memo1->toPlainText(); }
  // Register writes the simulator received, with refusals marked.
  QStringList Writes() const {
    QStringList out;
    const QStringList traffic = sim.traffic();
    for (int i = 0; i < traffic.size(); ++i) {
      const QString& line = traffic[i];
      if (!line.startsWith("RX fn=06") && !line.startsWith("RX fn=10")) continue;
      QString w = line.section(' ', 1, 2);
      if (i + 1 < traffic.size() && traffic[i + 1].startsWith("TX fn=86")) w += " refused";
      if (i + 1 < traffic.size() && traffic[i + 1].startsWith("TX fn=90")) w += " refused";
      out << w;
    }
    return out;
  }
  int Count(const QString& prefix) const {
    int n = 0;
    for (const QString& line : sim.traffic()) n += line.startsWith(prefix);
    return n;
  }

  QTemporaryDir dir;
  QString memoryPath;
  SimProcess sim;
  std::unique_ptr<TDevicesTestEnv> env;
  std::unique_ptr<TK38R72100Form> form;
};

}  // namespace

TEST_F(K72E2e, ReadShowsTheDevicesConfiguration) {
  Start({"--model",          "K38R72100", "--serial", "777",      "--sensor", "4",
         "--connection",     "3",         "--range",  "-50:1200", "--output", "7",
         "--characteristic", "falling",   "--error",  "low",      "--tag",    " TT 7",
         "--man-temp",       "12.5"});
  ASSERT_TRUE(Read());
  const TDeviceRecord& r = DeviceRecord();
  EXPECT_EQ(r.SerialNo, 777u);
  EXPECT_EQ(r.CodeLo, 0);
  EXPECT_EQ(r.CodeHi, 1);
  EXPECT_EQ(r.Pc.Reg5106, 250);
  EXPECT_EQ(form->sensorList->currentText(), "Thermoelement Typ K");
  EXPECT_EQ(form->connectionList->currentIndex(), 3);
  EXPECT_EQ(form->rangeStartEdit->value(), -50.0);
  EXPECT_EQ(form->rangeEndEdit->value(), 1200.0);
  EXPECT_EQ(r.Pc.ManTemp, 12.5f);
  EXPECT_EQ(form->outputGroup->ItemIndex(), 7);
  EXPECT_EQ(form->characteristicGroup->ItemIndex(), 1);
  EXPECT_EQ(form->errorBehaviourGroup->ItemIndex(), 1);
  EXPECT_EQ(form->tagEdit->text(), "TT 7");
  EXPECT_FALSE(State().DeviceModified);
  QStringList reads;
  for (const QString& line : sim.traffic())
    if (line.startsWith("RX fn=03")) reads << line.section(' ', 2, 2);
  EXPECT_EQ(reads.mid(reads.indexOf("reg=3002")),
            (QStringList{"reg=3002", "reg=3028", "reg=5100", "reg=5200", "reg=5206", "reg=5150"}));
}

TEST_F(K72E2e, DeviceWithBitSevenOfCodeHiIsASpecialDeviceAndNothingIsRead) {
  Start({"--model", "K38R72100", "--code", "0x8100"});
  form->loadFromDeviceButton->click();
  EXPECT_EQ(DeviceRecord().MatchState, TMatchState::SpecialDevice);
  EXPECT_FALSE(sim.traffic().join('\n').contains("reg=3002")) << "no read chain";
}

TEST_F(K72E2e, WriteRunsTheEnableCycleAndSkipsTheDownloadForAHeldSet) {
  Start({"--model", "K38R72100", "--held-set", "2"});
  form->tagEdit->setText("ABCDEFGHIJKLMNOP");
  form->onTagEdited();
  form->outputGroup->SetItemIndex(3);
  ASSERT_TRUE(Write());
  ASSERT_TRUE(sim.waitForLog("RX fn=03 reg=5100 cnt=1"));
  EXPECT_EQ(Writes(), (QStringList{"fn=06 reg=5001", "fn=10 reg=5150 refused", "fn=06 reg=8000",
                                   "fn=06 reg=5500", "fn=06 reg=8000", "fn=10 reg=5150",
                                   "fn=10 reg=5100", "fn=10 reg=5107", "fn=06 reg=5200",
                                   "fn=06 reg=5207", "fn=10 reg=5002", "fn=06 reg=8212"}));
  EXPECT_EQ(Count("RX fn=65"), 0) << "Pt 100 is served by set 2";
  const QMap<int, int> regs = sim.registers();
  EXPECT_EQ(regs.value(5150), 'A' << 8 | 'B');
  EXPECT_EQ(regs.value(5157), 'O' << 8 | 'P') << "all 16 characters";
  EXPECT_EQ(regs.value(5200), 0x0003);
  EXPECT_EQ(regs.value(5100) >> 8, 2);
  EXPECT_NE(PopupText(), QString());
}

TEST_F(K72E2e, WriteToADeviceWithoutASetDownloadsSetOne) {
  Start({"--model", "K38R72100", "--write-enable", "open"});
  form->tagEdit->setText("TT");
  form->onTagEdited();
  ASSERT_TRUE(Write(60000));
  ASSERT_TRUE(sim.waitForLog("RX fn=06 reg=8001 cnt=1 data=00 00"));
  EXPECT_EQ(Count("RX fn=65"), 10);
  EXPECT_EQ(sim.registers().value(5150), 'T' << 8 | 'T');
  EXPECT_EQ(sim.registers().value(5151), ' ' << 8 | ' ') << "blank-padded";
  ASSERT_TRUE(sim.stop());
  QFile memory(memoryPath);
  ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
  const QByteArray image = memory.readAll();
  const std::vector<uint8_t> set = LoadSensorSetResource(1);
  ASSERT_EQ(image.size(), 4096);
  QByteArray expected(reinterpret_cast<const char*>(set.data()), static_cast<int>(set.size()));
  expected.append(QByteArray(4096 - expected.size(), char(0xFF)));
  EXPECT_EQ(image, expected);
  ASSERT_TRUE(sim.start({"--model", "K38R72100"}));  // TearDown stops a running simulator
}

TEST_F(K72E2e, ADeviceThatKeepsRefusingEndsInAReportedFailure) {
  Start({"--model", "K38R72100", "--write-enable", "refusing"});
  form->saveInDeviceButton->click();
  ASSERT_TRUE(WaitUntil([&] { return PopupText().contains("Kommunikationsfehler!"); }, 60000))
      << PopupText().toStdString();
  EXPECT_EQ(State().ComStep, 0);
  EXPECT_EQ(Count("RX fn=10 reg=5150"), 1 + kK72MaxWriteEnableCycles);
  EXPECT_EQ(Count("RX fn=06 reg=8000"), 2 * kK72MaxWriteEnableCycles);
  EXPECT_EQ(Count("RX fn=10 reg=5100"), 0) << "nothing after the refused tag";
}

TEST_F(K72E2e, ADeviceOfAnotherModelGetsNothingWritten) {
  Start({"--model", "KR71300"});
  form->saveInDeviceButton->click();
  ASSERT_TRUE(WaitUntil([&] { return PopupText().contains("Kommunikationsfehler!"); }, 60000))
      << PopupText().toStdString();
  EXPECT_EQ(Writes(), QStringList{"fn=06 reg=5001"}) << "only the identification";
  EXPECT_EQ(sim.dump().value("saves").toInt(), 0);
}
