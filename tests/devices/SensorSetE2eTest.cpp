// The sensor-set download through the program's own Modbus master and serial
// port against vestrin-sim on a pseudo-terminal: the chain runs on answers
// from the line, and the simulated memory ends up holding the set.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "ModbusMaster.h"
#include "SensorSetDownload.h"
#include "SerialComPort.h"
#include "SimProcess.h"

namespace {

class SensorSetE2e : public testing::Test {
 protected:
  void Start() {
    ASSERT_TRUE(dir.isValid());
    memoryPath = dir.filePath(QStringLiteral("memory.bin"));
    ASSERT_TRUE(
        sim.start({"--model", "KR71300", "--sensor-set-memory", "--dump-memory", memoryPath}))
        << sim.error().toStdString();
    port.SetPortName(sim.portPath());
    master.SetPort(&port);
    ASSERT_TRUE(master.OpenPort(68, true));
    master.SetResponseHandler([this](const uint8_t* frame, uint32_t, int length) {
      answer.assign(frame, frame + length);
    });
  }

  // Sends one request and waits for its answer (the master repeats lost ones).
  std::vector<uint8_t> Exchange(const TModbusRequest& q) {
    answer.clear();
    EXPECT_TRUE(master.SendRequest(q.Function, q.Data.data(), static_cast<int>(q.Data.size())));
    QDeadlineTimer deadline(10000);
    while (answer.empty() && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(1);
    }
    return answer;
  }

  // Step 13 and 14 of the write: read 5100, decide, download. Returns the
  // downloaded set (0 for none); `failed` tells how the download ended.
  int SaveWithSensorNeeding(uint8_t sensorSet, bool& failed) {
    failed = false;
    const auto f = Exchange({3, {0x13, 0xEC, 0x00, 0x01}});
    if (f.size() < 7) return -1;
    const int set = SensorSetToDownload(f[3], sensorSet);
    if (set == 0) return 0;
    TSensorSetDownload d;
    if (!d.Load(LoadSensorSetResource(set))) return -1;
    TModbusRequest q = TSensorSetDownload::FirstRequest();
    int32_t step = kStepDownloadEnable;
    for (int guard = 0; guard < 100; ++guard) {
      const auto frame = Exchange(q);
      if (frame.empty()) return -1;
      const TSensorSetAction a = d.HandleAnswer(step, frame.data(), static_cast<int>(frame.size()));
      failed = failed || a.Failed;
      if (!a.Next) break;
      q = *a.Next;
      step = a.NextStep;
    }
    return set;
  }

  QTemporaryDir dir;
  QString memoryPath;
  SimProcess sim;
  TSerialComPort port;
  TModbusMaster master;
  std::vector<uint8_t> answer;
};

TEST_F(SensorSetE2e, DownloadOverTheLineLeavesTheSetInTheDevice) {
  Start();
  bool failed = true;
  ASSERT_EQ(SaveWithSensorNeeding(2, failed), 2);
  EXPECT_FALSE(failed);
  // 8001 := enable, 0x66, 30 blocks, 8001 := 0, each answered.
  EXPECT_EQ(sim.traffic().filter(QStringLiteral("RX fn=65")).size(), 30);
  EXPECT_EQ(sim.traffic().filter(QStringLiteral("TX fn=E")).size(), 0) << "no exception answers";

  // 5100 names the set now; a sensor served by every set needs no download.
  EXPECT_EQ(SaveWithSensorNeeding(0, failed), 0);

  master.ClosePort();
  ASSERT_TRUE(sim.stop());
  QFile memory(memoryPath);
  ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
  const QByteArray bytes = memory.readAll();
  std::vector<uint8_t> expected = LoadSensorSetResource(2);
  expected.resize(4096, 0xFF);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
  EXPECT_EQ(sim.lastDump().value(QStringLiteral("sensorSet")).toInt(), 2);
}

}  // namespace
