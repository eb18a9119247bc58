// The report vouches for the device only while the window shows what the
// device holds: after a read and after a write; not after opening a file or
// a change. One model of each family against the simulated device, the
// report read back from the PDF as a viewer shows it.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "DeviceForm.h"
#include "DevicesTestEnv.h"
#include "ModelTable.h"
#include "ModelWindows.h"
#include "Report.h"
#include "SimProcess.h"

namespace {

constexpr char kNotWritten[] = "In das Gerät noch nicht übertragen";

struct TFamilyCase {
  int Row;
  const char* SimModel;
};

class DeviceModifiedE2e : public ::testing::TestWithParam<TFamilyCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(sim.start({"--model", GetParam().SimModel, "--serial", "4711"}))
        << sim.error().toStdString();
    env = std::make_unique<TDevicesTestEnv>(sim.portPath());
    State().SelectedDevice = GetParam().Row;
    window.reset(CreateModelWindow(GetParam().Row, env->program->Session, *env->program, nullptr));
    form = qobject_cast<TDeviceForm*>(window.get());
    ASSERT_TRUE(form);
    form->onStartupTick();
  }
  void TearDown() override {
    State().FileModified = false;
    window.reset();
    env.reset();
    EXPECT_TRUE(sim.stop());
  }
  bool Read() {
    form->loadFromDeviceButton->click();
    return WaitUntil([&] { return State().TransferState == TTransferState::Idle; });
  }
  bool Write() {
    if (ModelForRow(GetParam().Row)->Write.AskToStart)
      QTimer::singleShot(50, env->popup, [this] { env->popup->confirmStart(); });
    form->saveInDeviceButton->click();
    return WaitUntil([&] { return State().ComStep == 0 && !env->popup->IsBusy(); });
  }
  // The exported report: does its page say "not yet written", and its subject?
  std::pair<bool, bool> ReportSaysNotWritten() {
    const QString pdf = dir.filePath(QString("report%1.pdf").arg(++reports));
    QString error;
    EXPECT_TRUE(WriteReportPdf(form->BuildReportPage(), pdf, &error)) << error.toStdString();
    QProcess text, info;
    text.start("pdftotext", {"-layout", pdf, "-"});
    info.start("pdfinfo", {pdf});
    EXPECT_TRUE(text.waitForFinished() && info.waitForFinished());
    const QString notWritten = QString::fromUtf8(kNotWritten);
    const QString subject = QString::fromUtf8(info.readAllStandardOutput())
                                .section("Subject:", 1, 1)
                                .section('\n', 0, 0)
                                .trimmed();
    return {QString::fromUtf8(text.readAllStandardOutput()).contains(notWritten),
            subject.endsWith(" - " + notWritten)};
  }

  QTemporaryDir dir;
  SimProcess sim;
  std::unique_ptr<TDevicesTestEnv> env;
  std::unique_ptr<QDialog> window;
  TDeviceForm* form = nullptr;
  int reports = 0;
};

}  // namespace

TEST_P(DeviceModifiedE2e, ReportSaysSoUntilTheDeviceHoldsTheSettings) {
  const std::pair<bool, bool> says{true, true}, silent{false, false};
  ASSERT_TRUE(Read());
  EXPECT_FALSE(State().DeviceModified);
  EXPECT_EQ(ReportSaysNotWritten(), silent);

  // A file written from these settings and opened again: not the device's.
  env->fileAnswer = dir.filePath("a.dat");
  form->saveAsAction->trigger();
  EXPECT_FALSE(State().DeviceModified);
  form->openAction->trigger();
  EXPECT_TRUE(State().DeviceModified);
  EXPECT_EQ(ReportSaysNotWritten(), says);

  ASSERT_TRUE(Write());
  EXPECT_FALSE(State().DeviceModified);
  EXPECT_EQ(ReportSaysNotWritten(), silent);

  // A change, saved to a file only.
  QTest::keyClicks(form->tagEdit, "TT 9");
  EXPECT_TRUE(State().DeviceModified);
  env->fileAnswer = dir.filePath("b.dat");
  form->saveAsAction->trigger();
  EXPECT_TRUE(State().DeviceModified);
  EXPECT_EQ(ReportSaysNotWritten(), says);

  // Read back: the device's settings again.
  ASSERT_TRUE(Read());
  EXPECT_FALSE(State().DeviceModified);
  EXPECT_EQ(ReportSaysNotWritten(), silent);
}

INSTANTIATE_TEST_SUITE_P(OneModelOfEachFamily, DeviceModifiedE2e,
                         ::testing::Values(TFamilyCase{kRowKR71300, "KR71300"},
                                           TFamilyCase{kRowKR71100, "KR71100"},
                                           TFamilyCase{kRowK38R71400, "K38R71400"},
                                           TFamilyCase{kRowK38R72100, "K38R72100"}),
                         [](const auto& info) { return std::string(info.param.SimModel); });
