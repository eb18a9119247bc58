// vestrin-cli read, diff --device and write against the model windows, for
// every model on vestrin-sim: the file `read` writes holds the very bytes the
// window saves after "Aus dem Gerät laden" and "Datensatz speichern", the
// device then equals that file, and writing it back checks out.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

#include "DevicesTestEnv.h"
#include "K38r71400Form.h"
#include "K38r72100Form.h"
#include "Kr71100Form.h"
#include "Kr713x0Form.h"
#include "SimProcess.h"
#include "TestEnv.h"

namespace {

struct TReadCase {
  const char* Model;
  QStringList SimArgs;  // beyond --model
  std::function<std::unique_ptr<TDeviceForm>(TDevicesTestEnv&)> Create;
};

template <typename Window>
std::function<std::unique_ptr<TDeviceForm>(TDevicesTestEnv&)> Make() {
  return [](TDevicesTestEnv& env) -> std::unique_ptr<TDeviceForm> {
    return env.Create<Window>();
  };
}

std::vector<TReadCase> Cases() {
  // A device that differs from a fresh window in serial number, tag and
  // (where the option is the model's) its set.
  const QStringList common{"--serial", "4711", "--tag", "TT 7"};
  return {
      {"KR71300", common + QStringList{"--sensor", "1", "--range", "-50:150", "--error", "low"},
       Make<TKR71300Form>()},
      {"KR71500", common + QStringList{"--characteristic", "falling"}, Make<TKR71500Form>()},
      {"KR71700", common + QStringList{"--output", "1"}, Make<TKR71700Form>()},
      {"KR71900", common, Make<TKR71900Form>()},
      {"K38R71400", common, Make<TK38R71400Form>()},
      {"K38R72100", common + QStringList{"--characteristic", "falling"},
       Make<TK38R72100Form>()},
      {"KR71100", common, Make<TKR71100Form>()},
  };
}

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct TRun {
  int Code = -1;
  QString Out;
  QString Err;
};

TRun RunCli(const QStringList& arguments) {
  QProcess p;
  p.setProgram(QStringLiteral(VESTRIN_CLI));
  p.setArguments(arguments);
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert("LANGUAGE", "en");
  p.setProcessEnvironment(e);
  p.start();
  TRun run;
  if (!p.waitForFinished(60000)) return run;
  run.Code = p.exitCode();
  run.Out = QString::fromUtf8(p.readAllStandardOutput());
  run.Err = QString::fromUtf8(p.readAllStandardError());
  return run;
}

class CliDeviceWindow : public ::testing::TestWithParam<TReadCase> {
 protected:
  void TearDown() override {
    State().FileModified = false;
    EXPECT_TRUE(sim.stop());
  }
  SimProcess sim;
  QTemporaryDir dir;
};

}  // namespace

TEST_P(CliDeviceWindow, ReadSavesTheWindowsBytesAndTheDeviceEqualsThem) {
  const TReadCase& c = GetParam();
  ASSERT_TRUE(sim.start(QStringList{"--model", c.Model} + c.SimArgs)) << sim.error().toStdString();

  const QString windowFile = dir.filePath("window.dat");
  {
    TDevicesTestEnv env(sim.portPath());
    std::unique_ptr<TDeviceForm> form = c.Create(env);
    State().SelectedDevice = form->DeviceRow();
    form->onStartupTick();
    form->loadFromDeviceButton->click();
    ASSERT_TRUE(WaitUntil([&] { return State().TransferState == TTransferState::Idle; }));
    ASSERT_FALSE(State().DeviceModified) << "the window's read succeeded";
    env.fileAnswer = windowFile;
    form->saveDatasetFile(form->saveDatasetButton);
    ASSERT_TRUE(env.messages.empty()) << env.messages.front().toStdString();
    State().FileModified = false;
  }

  const QString cliFile = dir.filePath("cli.dat");
  const TRun read = RunCli({"read", "--port", sim.portPath(), "-o", cliFile, "--quiet"});
  ASSERT_EQ(read.Code, 0) << read.Err.toStdString();
  EXPECT_TRUE(read.Out.isEmpty());
  EXPECT_EQ(Read(cliFile).toHex().toStdString(), Read(windowFile).toHex().toStdString());

  const TRun diff = RunCli({"diff", windowFile, "--device", "--port", sim.portPath()});
  EXPECT_EQ(diff.Code, 0) << diff.Out.toStdString() << diff.Err.toStdString();
  EXPECT_TRUE(diff.Out.isEmpty()) << diff.Out.toStdString();

  // Written back as it was read, the device holds every field as sent.
  const TRun write = RunCli({"write", cliFile, "--port", sim.portPath()});
  EXPECT_EQ(write.Code, 0) << write.Out.toStdString() << write.Err.toStdString();
  EXPECT_TRUE(write.Err.contains("written and checked")) << write.Err.toStdString();
  EXPECT_GE(sim.dump().value("saves").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Models, CliDeviceWindow, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TReadCase>& info) {
                           return std::string(info.param.Model);
                         });
