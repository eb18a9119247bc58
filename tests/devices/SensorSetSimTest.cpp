// The download step machine against the simulator's protocol layer and its
// sensor-set memory, in process: the request frames the program builds go
// through the simulator's answering code and back into the step machine.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Device.h"
#include "Dump.h"
#include "Model.h"
#include "Protocol.h"
#include "SensorSetDownload.h"

namespace {

// A device with what the download needs: the parameter set at 5100 (whose
// high byte names the held set), the enable register and the memory.
class TTestBehaviour : public sim::ModelBehaviour {
 public:
  void Configure(sim::RegisterImage& image, const sim::SimOptions&,
                 const sim::Model&) const override {
    image.Set(5100, 7);  // sensor code 7 in the low byte
  }
  sim::ActiveSet Active(const sim::RegisterImage&, bool) const override { return {}; }
};
const TTestBehaviour kBehaviour;
const sim::RegisterBlock kRegisters[] = {
    {5100, 11, sim::Access::kReadWrite, "PC-mode parameter set"},
    {8001, 1, sim::Access::kWrite, "download enable"},
};
const sim::Model kModel{"SETTEST", 0, 1, kRegisters, 0, 0, 0x0100, 0, kBehaviour};

struct TSimDevice {
  sim::Device device{kModel, sim::SimOptions{}};
  TSimDevice() { device.PlugSensorSetMemory(); }

  // The request as the master frames it, answered by the simulator; the frame
  // that comes back is what the completion handler gets.
  std::vector<uint8_t> Exchange(const TModbusRequest& q) {
    std::vector<uint8_t> pdu{q.Function};
    pdu.insert(pdu.end(), q.Data.begin(), q.Data.end());
    return sim::BuildFrame(sim::kSlaveAddress, sim::AnswerRequest(device, pdu, 0.0), false);
  }
  uint8_t HeldSetBy5100() {
    const auto f = Exchange({3, {0x13, 0xEC, 0x00, 0x01}});  // read 5100, count 1
    EXPECT_EQ(f[1], 3);
    EXPECT_EQ(f[4], 7) << "the sensor code in the low byte stays";
    return f[3];
  }
  // Step 14 and the download; true when it ended without failure.
  bool SaveWithSensorNeeding(uint8_t sensorSet) {
    const int set = SensorSetToDownload(HeldSetBy5100(), sensorSet);
    if (set == 0) return true;
    TSensorSetDownload d;
    if (!d.Load(LoadSensorSetResource(set))) return false;
    TModbusRequest q = TSensorSetDownload::FirstRequest();
    int32_t step = kStepDownloadEnable;
    bool failed = false;
    for (int guard = 0; guard < 100; ++guard) {
      const auto frame = Exchange(q);
      const TSensorSetAction a = d.HandleAnswer(step, frame.data(), static_cast<int>(frame.size()));
      failed = failed || a.Failed;
      if (!a.Next) break;
      q = *a.Next;
      step = a.NextStep;
    }
    return !failed;
  }
};

std::vector<uint8_t> Padded(int set) {
  std::vector<uint8_t> image = LoadSensorSetResource(set);
  image.resize(4096, 0xFF);
  return image;
}

TEST(SensorSetSim, DownloadLeavesTheSetByteForByteAndNamedIn5100) {
  TSimDevice sim;
  EXPECT_EQ(sim.HeldSetBy5100(), 0) << "an empty device holds no set";

  ASSERT_TRUE(sim.SaveWithSensorNeeding(0));  // empty device, any sensor: set 1
  const auto memory = sim.device.sensorSets()->Bytes();
  EXPECT_EQ(std::vector<uint8_t>(memory.begin(), memory.end()), Padded(1));
  EXPECT_EQ(sim.HeldSetBy5100(), 1);

  ASSERT_TRUE(sim.SaveWithSensorNeeding(2));  // another set replaces it completely
  EXPECT_EQ(std::vector<uint8_t>(memory.begin(), memory.end()), Padded(2));
  EXPECT_EQ(sim.HeldSetBy5100(), 2);

  ASSERT_TRUE(sim.SaveWithSensorNeeding(3));  // a shorter set leaves no rest of the longer one
  EXPECT_EQ(std::vector<uint8_t>(memory.begin(), memory.end()), Padded(3));
  EXPECT_EQ(sim.HeldSetBy5100(), 3);
}

TEST(SensorSetSim, WritingTheParameterSetKeepsTheHeldSetIn5100) {
  TSimDevice sim;
  ASSERT_TRUE(sim.SaveWithSensorNeeding(2));
  // The write chain sends 5100 with a high byte of 0.
  const auto f = sim.Exchange({16, {0x13, 0xEC, 0x00, 0x01, 0x02, 0x00, 0x07}});
  EXPECT_EQ(f[1], 16);
  EXPECT_EQ(sim.HeldSetBy5100(), 2);
}

TEST(SensorSetSim, MemoryTakesBlocksOnlyWhileEnabled) {
  TSimDevice sim;
  TSensorSetDownload d;
  ASSERT_TRUE(d.Load(LoadSensorSetResource(1)));
  // Without the enable value both functions are refused: illegal function.
  EXPECT_EQ(sim.Exchange(d.BlockRequest(0)),
            sim::BuildFrame(68, std::vector<uint8_t>{0xE5, 0x01}, false));
  EXPECT_EQ(sim.Exchange({0x66, {0x30, 0x08}}),
            sim::BuildFrame(68, std::vector<uint8_t>{0xE6, 0x01}, false));
  // Another value in 8001 does not open it either.
  sim.Exchange({6, {0x1F, 0x41, 0x12, 0x34}});
  EXPECT_EQ(sim.Exchange(d.BlockRequest(0))[1], 0xE5);

  sim.Exchange(TSensorSetDownload::FirstRequest());
  EXPECT_EQ(sim.Exchange(d.BlockRequest(0))[1], 0x65);
  // Outside the 4 KiB the memory has: illegal data address.
  TModbusRequest outside = d.BlockRequest(0);
  outside.Data[1] = 0x70;
  EXPECT_EQ(sim.Exchange(outside)[2], 0x02);
  // A memory closed without a valid header holds no set.
  sim.Exchange({0x66, {0x30, 0x08}});
  sim.Exchange({6, {0x1F, 0x41, 0x00, 0x00}});
  EXPECT_EQ(sim.HeldSetBy5100(), 0);
}

// A device without the memory (every model but the universal transmitter)
// does not know the functions; the download fails at its first block.
TEST(SensorSetSim, DeviceWithoutTheMemoryFailsTheDownload) {
  sim::Device plain{kModel, sim::SimOptions{}};
  TSensorSetDownload d;
  ASSERT_TRUE(d.Load(LoadSensorSetResource(1)));
  std::vector<uint8_t> pdu{0x66, 0x30, 0x08};
  const auto frame = sim::BuildFrame(68, sim::AnswerRequest(plain, pdu, 0.0), false);
  const TSensorSetAction a =
      d.HandleAnswer(kStepFirstBlock, frame.data(), static_cast<int>(frame.size()));
  EXPECT_TRUE(a.Failed);
  EXPECT_EQ(a.NextStep, kStepDownloadAbort);
}

TEST(SensorSetSim, DumpsItsMemory) {
  TSimDevice sim;
  ASSERT_TRUE(sim.SaveWithSensorNeeding(3));
  const std::string path = testing::TempDir() + "/sensor-set-memory.bin";
  ASSERT_TRUE(sim.device.sensorSets()->Dump(path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> dumped{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
  EXPECT_EQ(dumped, Padded(3));
  std::remove(path.c_str());

  // The register dump names the set and carries the memory as hex.
  const std::string json = sim::DumpJson(sim.device, {});
  EXPECT_NE(json.find("\"sensorSet\": 3"), std::string::npos);
  EXPECT_NE(json.find("\"sensorSetMemory\": \"544142000300"), std::string::npos);
}

}  // namespace
