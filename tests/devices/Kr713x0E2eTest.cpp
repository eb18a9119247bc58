// The temperature-transmitter window against the simulated device on a
// pseudo-terminal: reads in PC and DIP mode, writes in PC and DIP mode, a
// cancelled write, a device of another model and a device that stops
// answering part way.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "DatasetFile.h"
#include "DeviceStamp.h"
#include "DevicesTestEnv.h"
#include "Kr713x0Form.h"
#include "RadioGroup.h"
#include "RecordHelpers.h"
#include "SimProcess.h"

namespace {

uint32_t ProgTimeStampNow() { return ProgTimeStamp(QDateTime::currentDateTime()); }

// The record as a file would keep it, plus what a file does not hold.
// MatchState is left out: it reports the last device met.
std::vector<uint8_t> EncodeForCompare() {
  TDeviceRecord r = DeviceRecord();
  r.MatchState = TMatchState::Matches;
  std::vector<uint8_t> b = EncodeKr713x0Payload(r);
  b.push_back(static_cast<uint8_t>(DeviceRecord().Mode));
  b.push_back(DeviceRecord().DipSet.SensorCode);
  return b;
}

class Kr713x0E2e : public ::testing::Test {
 protected:
  // Starts the simulator with `args` and a KR71300 window on its port.
  void Start(const QStringList& args, TKr713x0Model model = TKr713x0Model::Kr71300) {
    ASSERT_TRUE(sim.start(args)) << sim.error().toStdString();
    env = std::make_unique<TDevicesTestEnv>(sim.portPath());
    ASSERT_EQ(env->modbus->PortName, sim.portPath());
    State().SelectedDevice = Kr713x0Info(model).DeviceRow;
    switch (model) {
      case TKr713x0Model::Kr71300:
        form = env->Create<TKR71300Form>();
        break;
      case TKr713x0Model::Kr71500:
        form = env->Create<TKR71500Form>();
        break;
      case TKr713x0Model::Kr71700:
        form = env->Create<TKR71700Form>();
        break;
      case TKr713x0Model::Kr71900:
        form = env->Create<TKR71900Form>();
        break;
    }
    form->onStartupTick();
  }
  void TearDown() override {
    State().FileModified = false;
    form.reset();
    env.reset();
    EXPECT_TRUE(sim.stop());
  }
  // Reads and waits until the record is shown.
  bool Read() {
    form->loadFromDeviceButton->click();
    return WaitUntil([&] { return State().TransferState == TTransferState::Idle; });
  }
  // Presses "Im Gerät speichern" and answers the popup's question.
  void Write(bool start) {
    QTimer::singleShot(50, env->popup, [this, start] {
      start ? env->popup->confirmStart() : env->popup->cancelOrClose();
    });
    form->saveInDeviceButton->click();
  }
  bool WriteDone() {
    return WaitUntil([&] { return State().ComStep == 0 && !env->popup->IsBusy(); });
  }
  QString PopupText() const { return env->popup->Memo1->toPlainText(); }
  // Register writes the simulator received ("fn=06 reg=5207" ...).
  QStringList Writes() const {
    QStringList out;
    for (const QString& line : sim.traffic())
      if (line.startsWith("RX fn=06") || line.startsWith("RX fn=10"))
        out << line.section(' ', 1, 2);
    return out;
  }

  SimProcess sim;
  std::unique_ptr<TDevicesTestEnv> env;
  std::unique_ptr<TKr713x0Form> form;
};

}  // namespace

TEST_F(Kr713x0E2e, ReadInPcModeShowsThePcSet) {
  Start({"--model",          "KR71300", "--serial",    "1234",    "--sensor", "1",
         "--connection",     "2",       "--range",     "-50:150", "--output", "1",
         "--characteristic", "falling", "--error",     "low",     "--tag",    "TT 101",
         "--dip-sensor",     "9",       "--dip-range", "0:200"});
  form->characteristicGroup->SetItemIndex(1);
  form->characteristicGroup->SetItemIndex(0);  // changed, so the save question comes first
  env->answers = {TDialogForm::kNo};
  ASSERT_TRUE(Read());
  EXPECT_EQ(env->questions.size(), 1u);
  const TDeviceRecord& r = DeviceRecord();
  EXPECT_EQ(r.SerialNo, 1234u);
  EXPECT_EQ(r.CodeHi, 2);
  EXPECT_EQ(r.Firmware, 0x0312);
  EXPECT_EQ(r.Mode, 1);
  EXPECT_EQ(r.DipSet.SensorCode, 9);
  EXPECT_EQ(form->sensorList->currentText(), "Pt 1000  (TK 3850)");
  EXPECT_EQ(form->connectionList->currentIndex(), 2);
  EXPECT_EQ(form->rangeStartList->currentText(), "-50");
  EXPECT_EQ(form->rangeEndList->currentText(), "150");
  EXPECT_EQ(form->outputGroup->ItemIndex(), 1);
  EXPECT_EQ(form->characteristicGroup->ItemIndex(), 1);
  EXPECT_EQ(form->errorBehaviourGroup->ItemIndex(), 1);
  EXPECT_EQ(form->errorBehaviourGroup->Items(), (QStringList{"22 mA", "4 mA"}));
  EXPECT_EQ(form->tagEdit->text(), "TT 101");
  EXPECT_FALSE(State().DeviceModified);
  EXPECT_FALSE(env->popup->IsBusy());
}

// After a read the status line names the device the window talked to, and
// the caption stops naming the file the window held before, until the data
// are saved again; the identity follows a language switch and stays after a
// write.
TEST_F(Kr713x0E2e, ReadShowsTheDeviceInTheStatusLine) {
  Start({"--model", "KR71300", "--serial", "4711", "--firmware", "0x0421", "--device-text",
         "TT-Kessel 3"});
  QTemporaryDir dir;
  const QString file = dir.filePath("kessel.dat");
  env->fileAnswer = file;
  form->saveDatasetFile(form->saveAsAction);
  ASSERT_EQ(form->windowTitle(), "VESTRIN :: 71300 - kessel.dat");

  ASSERT_TRUE(Read());
  EXPECT_EQ(form->windowTitle(), "VESTRIN :: 71300");
  EXPECT_EQ(form->originLabel->text(),
            QString::fromUtf8("Seriennummer: 00004711   |   Firmware: 04.2.1   |   "
                              "Gerätetext: TT-Kessel 3   |   PC-Modus"));
  form->onLanguageChosen(1);
  EXPECT_EQ(form->originLabel->text(),
            "Serial number: 00004711   |   Firmware: 04.2.1   |   Device text: TT-Kessel 3"
            "   |   PC mode");
  form->onLanguageChosen(2);
  EXPECT_TRUE(form->originLabel->text().startsWith(QString::fromUtf8("Numéro de série : 00004711")))
      << form->originLabel->text().toStdString();
  EXPECT_TRUE(form->originLabel->text().endsWith("Mode PC"));
  form->onLanguageChosen(0);
  const QString identity = form->originLabel->text();

  Write(true);
  ASSERT_TRUE(WriteDone());
  EXPECT_EQ(form->originLabel->text(), identity);
  EXPECT_EQ(form->windowTitle(), "VESTRIN :: 71300") << "a write names no file";

  // "Speichern" asks where the device's data go, proposing the file.
  env->dialogs.clear();
  form->saveDatasetFile(form->saveAction);
  ASSERT_EQ(env->dialogs.size(), 1u);
  EXPECT_EQ(env->dialogs[0].Proposed, file);
  EXPECT_EQ(form->windowTitle(), "VESTRIN :: 71300 - kessel.dat");
  env->dialogs.clear();
  form->saveDatasetFile(form->saveAction);
  EXPECT_TRUE(env->dialogs.empty()) << "the file's own data again: saved without asking";
  EXPECT_EQ(form->originLabel->text(), identity) << "the data still came from the device";
}

TEST_F(Kr713x0E2e, ReadInDipModeShowsTheDipSet) {
  Start({"--model", "KR71900", "--mode", "dip", "--sensor", "4", "--dip-sensor", "14",
         "--dip-connection", "2", "--dip-range", "300:1200", "--dip-output", "2",
         "--dip-characteristic", "falling", "--dip-error", "low"},
        TKr713x0Model::Kr71900);
  ASSERT_TRUE(Read());
  EXPECT_EQ(DeviceRecord().Mode, 0);
  EXPECT_TRUE(form->originLabel->text().endsWith("DIP-Modus"))
      << form->originLabel->text().toStdString();
  EXPECT_EQ(form->sensorList->currentIndex(), 3);  // type B
  EXPECT_EQ(form->connectionList->currentIndex(), 1);
  EXPECT_EQ(form->rangeStartList->currentText(), "300");
  EXPECT_EQ(form->rangeEndList->currentText(), "1200");
  EXPECT_EQ(form->outputGroup->ItemIndex(), 2);
  EXPECT_EQ(form->characteristicGroup->ItemIndex(), 1);
  EXPECT_EQ(form->errorBehaviourGroup->ItemIndex(), 1);
}

TEST_F(Kr713x0E2e, WriteInPcModeSendsEveryRegisterAndEndsWithTheCommand) {
  Start({"--model", "KR71300"});
  form->sensorList->setCurrentIndex(3);  // Pt 1000
  form->onSensorChanged();
  form->connectionList->setCurrentIndex(1);
  form->onConnectionChanged();
  form->rangeStartList->setCurrentText("-50");
  form->onRangeChanged(form->rangeStartList);
  form->rangeEndList->setCurrentText("150");
  form->onRangeChanged(form->rangeEndList);
  form->outputGroup->SetItemIndex(3);
  form->characteristicGroup->SetItemIndex(1);
  form->errorBehaviourGroup->SetItemIndex(1);
  form->tagEdit->setText("TT 202");
  form->onTagEdited();
  const uint32_t before = ProgTimeStampNow();
  Write(true);
  ASSERT_TRUE(WriteDone());
  ASSERT_TRUE(sim.waitForLog("RX fn=06 reg=8212"));
  EXPECT_EQ(Writes(),
            (QStringList{"fn=06 reg=5001", "fn=10 reg=5150", "fn=10 reg=5100", "fn=06 reg=5200",
                         "fn=06 reg=5207", "fn=10 reg=5002", "fn=06 reg=8212"}));
  const QMap<int, int> regs = sim.registers();
  EXPECT_EQ(regs.value(5100), 1);
  EXPECT_EQ(regs.value(5101), 1);
  EXPECT_EQ(SimProcess::toFloat(regs.value(5102), regs.value(5103)), -50.0f);
  EXPECT_EQ(SimProcess::toFloat(regs.value(5104), regs.value(5105)), 150.0f);
  EXPECT_EQ(regs.value(5200), 0x0103);
  EXPECT_EQ(regs.value(5207), 1);
  EXPECT_EQ(regs.value(5150), 'T' << 8 | 'T');
  EXPECT_EQ(regs.value(5151), ' ' << 8 | '2');
  EXPECT_EQ(regs.value(5152), '0' << 8 | '2');
  EXPECT_EQ(regs.value(5157), ' ' << 8 | ' ');
  const uint32_t stamp = static_cast<uint32_t>(regs.value(5002)) << 16 | regs.value(5003);
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, before + 120);
  EXPECT_EQ(sim.dump().value("saves").toInt(), 1);
  EXPECT_FALSE(State().DeviceModified) << "the device holds what the window shows";
}

TEST_F(Kr713x0E2e, WriteInDipModeWarnsAndSendsOnlyTheTag) {
  Start({"--model", "KR71300", "--mode", "dip"});
  form->tagEdit->setText("TT 9");
  form->onTagEdited();
  Write(true);
  ASSERT_TRUE(WriteDone());
  ASSERT_EQ(env->messages.size(), 1u);
  EXPECT_EQ(env->messages[0], QString::fromUtf8("Die DIP-Schalter sind nicht auf PC-Modus "
                                                "eingestellt!\nEs wird nur die Messstellennummer "
                                                "übertragen."));
  ASSERT_TRUE(sim.waitForLog("RX fn=10 reg=5150"));
  EXPECT_EQ(Writes(), (QStringList{"fn=06 reg=5001", "fn=10 reg=5150"}));
  EXPECT_TRUE(State().DeviceModified) << "only the tag went into the device";
}

TEST_F(Kr713x0E2e, CancelAtStartSendsNothing) {
  Start({"--model", "KR71300"});
  const int before = sim.traffic().size();
  Write(false);
  EXPECT_EQ(env->popup->Mode(), PopupMode::Cancelled);
  EXPECT_TRUE(WaitUntil([&] { return !env->popup->isVisible(); }));
  EXPECT_EQ(sim.traffic().size(), before);
  EXPECT_EQ(State().TransferState, TTransferState::Idle);
}

// A transfer started while the popup still shows the last one's outcome
// takes the popup over: its own question and bar, never a silent cancel.
TEST_F(Kr713x0E2e, WriteRightAfterAReadTakesThePopupOver) {
  Start({"--model", "KR71300"});
  ASSERT_TRUE(Read());
  ASSERT_TRUE(env->popup->isVisible()) << "the read's outcome is still on screen";
  const int before = Writes().size();
  // The user clicks "Starten" once it shows, as a person would.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (env->popup->Button2->isVisible()) env->popup->Button2->click();
  });
  poll.start(20);
  form->saveInDeviceButton->click();
  poll.stop();
  ASSERT_TRUE(WriteDone());
  ASSERT_TRUE(sim.waitForLog("RX fn=06 reg=8212")) << "the write was lost";
  EXPECT_GT(Writes().size(), before);
}

TEST_F(Kr713x0E2e, ReadRightAfterAWriteShowsItsOwnProgress) {
  Start({"--model", "KR71300", "--tag", "REMOTE"});
  Write(true);
  ASSERT_TRUE(WriteDone());
  ASSERT_TRUE(env->popup->isVisible());
  ASSERT_TRUE(sim.control("delay 300"));  // keeps the read running while we look
  bool finished = false;
  // Looked at when the read ends: on a loaded machine the popup's own 0.4 s
  // may already have run out by the time the wait below sees the end.
  bool shownAtTheEnd = false;
  QObject::connect(form.get(), &TDeviceForm::TransferFinished, [&](bool ok) {
    finished = ok;
    shownAtTheEnd = env->popup->isVisible();
  });
  form->loadFromDeviceButton->click();
  EXPECT_EQ(env->popup->ImageName(), "IDB_USB");
  EXPECT_EQ(env->popup->Button1->text(), "Abbrechen");
  EXPECT_TRUE(PopupText().contains("lesen")) << PopupText().toStdString();
  EXPECT_FALSE(form->loadFromDeviceButton->isEnabled()) << "no second transfer into this one";
  ASSERT_TRUE(WaitUntil([&] { return finished; }, 60000));
  EXPECT_TRUE(shownAtTheEnd) << "the read's own outcome is shown";
  EXPECT_TRUE(form->loadFromDeviceButton->isEnabled());
}

TEST_F(Kr713x0E2e, DeviceOfAnotherModelIsReportedAndNothingChanges) {
  Start({"--model", "KR71300", "--code", "0x0402"});
  const std::vector<uint8_t> before = EncodeForCompare();
  form->loadFromDeviceButton->click();
  EXPECT_EQ(DeviceRecord().MatchState, TMatchState::OtherModel);
  ASSERT_TRUE(WaitUntil([&] {
    return PopupText().contains(QString::fromUtf8("Gerät!")) || PopupText().contains("Geraet!");
  }));
  EXPECT_EQ(EncodeForCompare(), before);
  EXPECT_FALSE(sim.traffic().join('\n').contains("reg=3002")) << "no read chain";
}

TEST_F(Kr713x0E2e, DeviceStoppingMidReadLeavesTheWindowAsItWas) {
  Start({"--model", "KR71300", "--sensor", "1", "--tag", "REMOTE"});
  form->tagEdit->setText("LOCAL");
  form->onTagEdited();
  const std::vector<uint8_t> before = EncodeForCompare();
  // Four requests for the presence check, three of the read chain, then silence.
  ASSERT_TRUE(sim.control("answer-first 7"));
  form->loadFromDeviceButton->click();
  ASSERT_TRUE(WaitUntil([&] { return PopupText().contains("Kommunikationsfehler!"); }, 60000))
      << PopupText().toStdString();
  EXPECT_EQ(EncodeForCompare(), before) << "nothing of the broken read reaches the record";
  EXPECT_EQ(form->tagEdit->text(), "LOCAL");
  EXPECT_EQ(form->sensorList->currentIndex(), 0);

  // The window stays usable: the next read works.
  env->popup->cancelOrClose();
  ASSERT_TRUE(sim.control("answer-first off"));
  ASSERT_TRUE(Read());
  EXPECT_EQ(form->tagEdit->text(), "REMOTE");
  EXPECT_EQ(form->sensorList->currentIndex(), 3);
}

TEST_F(Kr713x0E2e, DeviceStoppingMidWriteIsReported) {
  Start({"--model", "KR71300"});
  ASSERT_TRUE(sim.control("answer-first 6"));  // presence check, tag, set, then silence
  Write(true);
  ASSERT_TRUE(WaitUntil([&] { return PopupText().contains("Kommunikationsfehler!"); }, 60000));
  EXPECT_FALSE(sim.traffic().join('\n').contains("reg=8212"));
  EXPECT_TRUE(form->isEnabled());
}
