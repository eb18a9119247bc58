// A write checked by reading the device back, and "Mit Gerät vergleichen
// ...", against the simulated device on a pseudo-terminal: a device that
// takes everything, one that keeps an old value (an older KR71100 refuses
// the adjustable output a newer one has), the setting off, a device on its
// switches, and the comparison with and without differences.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>

#include "ConfigFields.h"
#include "DatasetFile.h"
#include "DeviceComparisonForm.h"
#include "DevicesTestEnv.h"
#include "Kr71100Form.h"
#include "Kr71100Tables.h"
#include "Kr713x0Form.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "SimProcess.h"

namespace {

class VerifyE2e : public ::testing::Test {
 protected:
  template <typename Window>
  void Start(const QStringList& args, int row) {
    ASSERT_TRUE(sim.start(args)) << sim.error().toStdString();
    env = std::make_unique<TDevicesTestEnv>(sim.portPath());
    State().SelectedDevice = row;
    auto window = env->Create<Window>();
    form = std::move(window);
    form->onStartupTick();
    QObject::connect(form.get(), &TDeviceForm::TransferFinished,
                     [this](bool ok) { outcome = ok ? 1 : -1; });
    QObject::connect(form.get(), &TDeviceForm::DeviceCompared,
                     [this](QDialog* dialog, int) { comparison = dialog; });
  }
  void TearDown() override {
    State().FileModified = false;
    form.reset();
    env.reset();
    EXPECT_TRUE(sim.stop());
  }
  // Presses "Im Gerät speichern", lets the popup start and waits until the
  // write (with its check) ended and the popup shows how.
  bool Write() {
    outcome = 0;
    QTimer::singleShot(50, env->popup, [this] { env->popup->confirmStart(); });
    form->saveInDeviceButton->click();
    return WaitUntil([&] {
      return outcome != 0 && (env->popup->ImageName() != "IDB_USB" || !env->popup->isVisible());
    });
  }
  bool Read() {
    form->loadFromDeviceButton->click();
    return WaitUntil([&] { return State().TransferState == TTransferState::Idle; });
  }
  bool Compare() {
    comparison = nullptr;
    form->compareAction->trigger();
    return WaitUntil([&] { return comparison != nullptr; });
  }
  QString PopupText() const { return env->popup->Memo1->toPlainText(); }
  // The registers the simulator was asked to read after the last command
  // 8212 ("reg=3002" ...).
  QStringList ReadsAfterTheCommand() const {
    const QStringList traffic = sim.traffic();
    QStringList out;
    const int command = traffic.lastIndexOf(QRegularExpression("^RX fn=06 reg=8212.*"));
    for (int i = command + 1; command >= 0 && i < traffic.size(); ++i)
      if (traffic[i].startsWith("RX fn=03")) out << traffic[i].section(' ', 2, 2);
    return out;
  }
  QStringList Writes() const {
    QStringList out;
    for (const QString& line : sim.traffic())
      if (line.startsWith("RX fn=06") || line.startsWith("RX fn=10"))
        out << line.section(' ', 1, 2);
    return out;
  }
  static void Pick(QComboBox* c, int item) {
    c->setCurrentIndex(item);
    emit c->activated(item);
  }
  // What the window's record holds, file payload and what a file lacks.
  static std::vector<uint8_t> RecordBytes() {
    const TDeviceRecord& r = DeviceRecord();
    std::vector<uint8_t> b = EncodeKr713x0Payload(r);
    for (uint32_t v : {r.SerialNo, uint32_t(r.Mode), uint32_t(r.DipSet.SensorCode),
                       uint32_t(r.Firmware), uint32_t(r.MatchState)})
      b.push_back(static_cast<uint8_t>(v));
    return b;
  }
  QString Label(const char* key) const {
    return DescribeConfig(State().SelectedDevice, DeviceRecord(), State().Language, 0)
        .Find(key)
        ->Label;
  }

  SimProcess sim;
  std::unique_ptr<TDevicesTestEnv> env;
  std::unique_ptr<TDeviceForm> form;
  int outcome = 0;  // 1 ended well, -1 failed, 0 not yet
  QPointer<QDialog> comparison;
};

const QStringList kKr713x0ReadChain{"reg=3002", "reg=3028", "reg=5100", "reg=5120", "reg=5200",
                                    "reg=5206", "reg=5220", "reg=5226", "reg=5150", "reg=20"};

}  // namespace

TEST_F(VerifyE2e, AWriteTheDeviceTookIsReadBackIntoACopyAndEndsWell) {
  Start<TKR71300Form>(
      {"--model", "KR71300", "--serial", "1234", "--dip-sensor", "9", "--tag", "REMOTE"},
      kRowKR71300);
  auto* window = static_cast<TKr713x0Form*>(form.get());
  window->outputGroup->SetItemIndex(3);
  window->characteristicGroup->SetItemIndex(1);
  form->tagEdit->setText("TT 5");
  form->onTagEdited();
  const std::vector<uint8_t> before = RecordBytes();
  ASSERT_TRUE(Write());
  EXPECT_EQ(outcome, 1) << PopupText().toStdString();
  EXPECT_EQ(ReadsAfterTheCommand(), kKr713x0ReadChain) << "the whole read chain follows";
  EXPECT_EQ(sim.registers().value(5200), 0x0103);
  // The read back never reaches the window: its serial number, DIP set and
  // firmware are still the new window's.
  EXPECT_EQ(RecordBytes(), before);
  EXPECT_NE(DeviceRecord().SerialNo, 1234u);
  EXPECT_EQ(form->tagEdit->text(), "TT 5");
  EXPECT_FALSE(State().DeviceModified) << "the device holds what the window shows";
  EXPECT_TRUE(WaitUntil([&] { return env->popup->ImageName() == "IDB_OKUSB"; }));
}

// An older KR71100 has no adjustable outputs: it refuses 5200 := 8 and keeps
// its 4 ... 20 mA, though every request of the chain was answered.
TEST_F(VerifyE2e, AValueTheDeviceKeptEndsTheWriteAsAFailureNamingTheField) {
  Start<TKR71100Form>({"--model", "KR71100", "--firmware", "older", "--output", "1"}, kRowKR71100);
  auto* window = static_cast<TKR71100Form*>(form.get());
  Pick(window->outputList, kKr71100AdjustableVoltage);
  form->tagEdit->setText("TT 6");
  form->onTagEdited();
  ASSERT_TRUE(Write());
  EXPECT_EQ(outcome, -1);
  EXPECT_TRUE(sim.traffic().join('\n').contains("TX fn=86")) << "the device refused 5200";
  EXPECT_EQ(sim.registers().value(5200) & 0xFF, 1);
  EXPECT_EQ(sim.registers().value(5150), 'T' << 8 | 'T') << "the rest was written";
  ASSERT_TRUE(WaitUntil([&] { return env->popup->ImageName() == "IDB_NOUSB"; }));
  EXPECT_TRUE(PopupText().endsWith(
      QString::fromUtf8("Das Gerät hat folgende Werte nicht übernommen: ") + Label("output")))
      << PopupText().toStdString();
  EXPECT_TRUE(State().DeviceModified) << "the device does not hold what the window shows";
  EXPECT_EQ(DeviceRecord().Pc.Ausgang, kKr71100AdjustableVoltage) << "the window keeps its value";

  // In English the same.
  env->popup->cancelOrClose();
  ASSERT_TRUE(WaitUntil([&] { return !env->popup->IsOpen() && !env->popup->isVisible(); }));
  form->onLanguageChosen(1);
  ASSERT_TRUE(Write());
  EXPECT_EQ(outcome, -1);
  ASSERT_TRUE(WaitUntil([&] { return env->popup->ImageName() == "IDB_NOUSB"; }));
  EXPECT_TRUE(PopupText().endsWith("The device did not take the following values: Output"))
      << PopupText().toStdString();
}

// VerifyAfterWrite 0: the write ends as it always did, without reading back.
TEST_F(VerifyE2e, WithTheSettingOffNothingIsReadBack) {
  Start<TKR71100Form>({"--model", "KR71100", "--firmware", "older", "--output", "1"}, kRowKR71100);
  // As the communication settings leave it (loading it: ModbusFormTest).
  env->program->Session.VerifyAfterWrite = false;
  Pick(static_cast<TKR71100Form*>(form.get())->outputList, kKr71100AdjustableVoltage);
  ASSERT_TRUE(Write());
  EXPECT_EQ(outcome, 1) << "the refusal goes unnoticed, as without the check";
  ASSERT_TRUE(sim.waitForLog("RX fn=06 reg=8212"));
  EXPECT_EQ(ReadsAfterTheCommand(), QStringList());
  const QStringList writes = Writes();
  EXPECT_EQ(writes.mid(writes.lastIndexOf("fn=06 reg=5001")),
            (QStringList{"fn=06 reg=5001", "fn=10 reg=5150", "fn=10 reg=5100", "fn=10 reg=5107",
                         "fn=06 reg=5200", "fn=06 reg=5207", "fn=10 reg=5300", "fn=10 reg=5002",
                         "fn=06 reg=8212"}));
}

// On its switches the device takes the tag alone; its DIP set differing from
// the window's PC set is no value it refused.
TEST_F(VerifyE2e, ADeviceOnItsSwitchesIsCheckedForTheTagAlone) {
  Start<TKR71300Form>({"--model", "KR71300", "--mode", "dip", "--dip-sensor", "9", "--dip-output",
                       "2", "--output", "1"},
                      kRowKR71300);
  static_cast<TKr713x0Form*>(form.get())->outputGroup->SetItemIndex(3);
  form->tagEdit->setText("TT 9");
  form->onTagEdited();
  ASSERT_TRUE(Write());
  EXPECT_EQ(outcome, 1) << PopupText().toStdString();
  EXPECT_EQ(ReadsAfterTheCommand(), QStringList()) << "no command in DIP mode";
  EXPECT_TRUE(sim.traffic().join('\n').contains("RX fn=03 reg=3002")) << "read back all the same";
  EXPECT_EQ(env->messages.size(), 1u) << "the DIP-mode warning";
  EXPECT_TRUE(State().DeviceModified) << "only the tag went into the device";
}

TEST_F(VerifyE2e, ComparisonListsWhatDiffersAndChangesNothing) {
  Start<TKR71300Form>({"--model", "KR71300", "--sensor", "1", "--tag", "REMOTE"}, kRowKR71300);
  State().DeviceModified = true;
  State().FileModified = true;
  const std::vector<uint8_t> before = RecordBytes();
  const int writesBefore = Writes().size();
  ASSERT_TRUE(Compare());
  auto* dialog = qobject_cast<TDeviceComparisonForm*>(comparison.data());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->noDifferencesLabel->isVisibleTo(dialog));
  QTableWidget* table = dialog->differenceTable;
  ASSERT_EQ(table->columnCount(), 3);
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Fenster");
  EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QString::fromUtf8("Gerät"));
  QStringList rows;
  for (int r = 0; r < table->rowCount(); ++r)
    rows << table->item(r, 0)->text() + " | " + table->item(r, 1)->text() + " | " +
                table->item(r, 2)->text();
  EXPECT_EQ(rows.size(), 2) << rows.join('\n').toStdString();
  EXPECT_TRUE(rows.contains(Label("tag") + " |  | REMOTE")) << rows.join('\n').toStdString();
  EXPECT_TRUE(rows.contains(Label("sensor") + " | Pt 100 (TK 3850) | Pt 1000 (TK 3850)"))
      << rows.join('\n').toStdString();

  // Neither the window nor the device changed.
  EXPECT_EQ(RecordBytes(), before);
  EXPECT_EQ(form->tagEdit->text(), "");
  EXPECT_TRUE(State().DeviceModified);
  EXPECT_TRUE(State().FileModified);
  EXPECT_EQ(Writes().size(), writesBefore + 1) << "the identification's handshake alone";
  EXPECT_EQ(sim.dump().value("saves").toInt(), 0);

  dialog->closeButton->click();
  EXPECT_TRUE(WaitUntil([&] { return comparison.isNull(); })) << "closing ends it";

  // After a read the window holds what the device holds.
  ASSERT_TRUE(WaitUntil([&] { return !env->popup->IsOpen(); }));
  State().FileModified = false;
  ASSERT_TRUE(Read());
  ASSERT_TRUE(WaitUntil([&] { return !env->popup->IsOpen(); }));
  ASSERT_TRUE(Compare());
  dialog = qobject_cast<TDeviceComparisonForm*>(comparison.data());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->noDifferencesLabel->isVisibleTo(dialog));
  EXPECT_EQ(dialog->noDifferencesLabel->text(), "Keine Unterschiede");
  EXPECT_FALSE(dialog->differenceTable->isVisibleTo(dialog));
}

TEST_F(VerifyE2e, ComparisonWithADeviceOfAnotherModelShowsTheFailureAndNoTable) {
  Start<TKR71300Form>({"--model", "KR71300", "--code", "0x0402"}, kRowKR71300);
  const std::vector<uint8_t> before = RecordBytes();
  form->compareAction->trigger();
  ASSERT_TRUE(WaitUntil([&] { return env->popup->ImageName() == "IDB_NOUSB"; }));
  EXPECT_TRUE(comparison.isNull());
  EXPECT_EQ(RecordBytes(), before) << "not even the window's record of the device met";
  EXPECT_FALSE(sim.traffic().join('\n').contains("reg=3002")) << "no read chain";
}
