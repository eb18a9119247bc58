// The sensor-set download as a step machine driven by fixed answers: which set
// the device gets, which blocks go out in which order, and how a refused
// request ends the download.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "SensorSetDownload.h"

namespace {

// A normal answer echoes the function; the step machine looks at nothing else.
std::vector<uint8_t> Echo(uint8_t function) { return {68, function, 0, 0, 0, 0}; }
std::vector<uint8_t> Refusal(uint8_t function) {
  return {68, static_cast<uint8_t>(function | 0x80), 0x01, 0, 0};
}

// Runs the whole chain with normal answers and returns every request sent.
struct TRun {
  std::vector<TModbusRequest> requests;
  std::vector<int32_t> steps;
  int finishedAtStep = 0;
  bool failed = false;
};
TRun RunChain(const TSensorSetDownload& d) {
  TRun run;
  TModbusRequest q = TSensorSetDownload::FirstRequest();
  int32_t step = kStepDownloadEnable;
  for (int guard = 0; guard < 100 && step != 0; ++guard) {
    run.requests.push_back(q);
    run.steps.push_back(step);
    const auto answer = Echo(q.Function);
    const TSensorSetAction a = d.HandleAnswer(step, answer.data(), static_cast<int>(answer.size()));
    if (a.Finished) run.finishedAtStep = step, run.failed = a.Failed;
    if (!a.Next) break;
    q = *a.Next;
    step = a.NextStep;
  }
  return run;
}

TSensorSetDownload Loaded(int set) {
  TSensorSetDownload d;
  EXPECT_TRUE(d.Load(LoadSensorSetResource(set)));
  return d;
}

TEST(SensorSetDecision, FollowsTheDecisionTable) {
  struct Row {
    uint8_t device, sensor;
    int download;
  };
  const Row rows[] = {
      {0, 0, 1},             // device empty, sensor served by every set: set 1
      {0, 2, 2},             // device empty: the sensor's set
      {2, 0, 0},             // device holds a set, sensor served by every set: nothing
      {1, 1, 0},             // device holds the needed set
      {3, 3, 0}, {1, 2, 2},  // device holds another set
      {3, 1, 1}, {2, 3, 3},
  };
  for (const Row& r : rows)
    EXPECT_EQ(SensorSetToDownload(r.device, r.sensor), r.download)
        << "device " << int(r.device) << ", sensor " << int(r.sensor);
}

TEST(SensorSetDownload, LoadsASetIntoABufferOfFF) {
  TSensorSetDownload d;
  const std::vector<uint8_t> set = LoadSensorSetResource(1);
  ASSERT_EQ(set.size(), 1204u);
  ASSERT_TRUE(d.Load(set));
  EXPECT_TRUE(std::equal(set.begin(), set.end(), d.Buffer().begin()));
  EXPECT_TRUE(std::all_of(d.Buffer().begin() + 1204, d.Buffer().end(),
                          [](uint8_t b) { return b == 0xFF; }));

  EXPECT_FALSE(d.Load({}));
  EXPECT_FALSE(d.Load(std::vector<uint8_t>(4097, 0)));
  EXPECT_TRUE(std::equal(set.begin(), set.end(), d.Buffer().begin()))
      << "a refused load changes nothing";
  EXPECT_TRUE(LoadSensorSetResource(4).empty());
}

struct BlockRow {
  int set;
  int blocks;           // requests of function 0x65
  int firstOffset;      // the highest block sent
  int setBytesInFirst;  // of it, bytes of the set; the rest is 0xFF
};

void PrintTo(const BlockRow& row, std::ostream* os) { *os << "set " << row.set; }

class SensorSetBlocks : public testing::TestWithParam<BlockRow> {};

TEST_P(SensorSetBlocks, GoFromTheHighestNonEmptyBlockDownToOffsetZero) {
  const BlockRow& row = GetParam();
  const TSensorSetDownload d = Loaded(row.set);
  const TRun run = RunChain(d);

  // 8001 := enable, 0x66 0x30 0x08, the blocks, 8001 := 0.
  ASSERT_EQ(run.requests.size(), static_cast<size_t>(row.blocks + 3));
  EXPECT_EQ(run.requests[0].Function, 6);
  EXPECT_EQ(run.requests[0].Data, (std::vector<uint8_t>{0x1F, 0x41, 0xA5, 0x5A}));
  EXPECT_EQ(run.requests[1].Function, 0x66);
  EXPECT_EQ(run.requests[1].Data, (std::vector<uint8_t>{0x30, 0x08}));
  EXPECT_EQ(run.requests.back().Function, 6);
  EXPECT_EQ(run.requests.back().Data, (std::vector<uint8_t>{0x1F, 0x41, 0x00, 0x00}));

  int expected = row.firstOffset;
  for (int i = 0; i < row.blocks; ++i, expected -= 128) {
    const TModbusRequest& q = run.requests[2 + static_cast<size_t>(i)];
    SCOPED_TRACE("block " + std::to_string(expected));
    ASSERT_EQ(q.Function, 0x65);
    ASSERT_EQ(q.Data.size(), 132u);
    const int address = 0x6000 + expected;
    EXPECT_EQ(q.Data[0], 0x08);
    EXPECT_EQ(q.Data[1], address >> 8);
    EXPECT_EQ(q.Data[2], address & 0xFF);
    EXPECT_EQ(q.Data[3], 0x80);
    EXPECT_TRUE(std::equal(q.Data.begin() + 4, q.Data.end(), d.Buffer().begin() + expected));
    // The step code says which block the answer belongs to.
    EXPECT_EQ(run.steps[2 + static_cast<size_t>(i)], 16 + (3968 - expected) / 128 + 1);
  }
  EXPECT_EQ(expected, -128) << "the walk ends with the block at offset 0";
  EXPECT_EQ(run.steps.back(), kStepDownloadClose);
  EXPECT_EQ(run.finishedAtStep, kStepLastBlock);
  EXPECT_FALSE(run.failed);

  // The highest block carries the end of the set, then 0xFF.
  const TModbusRequest& first = run.requests[2];
  const auto set = LoadSensorSetResource(row.set);
  EXPECT_TRUE(std::equal(set.end() - row.setBytesInFirst, set.end(), first.Data.begin() + 4));
  EXPECT_TRUE(std::all_of(first.Data.begin() + 4 + row.setBytesInFirst, first.Data.end(),
                          [](uint8_t b) { return b == 0xFF; }));
}

INSTANTIATE_TEST_SUITE_P(AllSets, SensorSetBlocks,
                         testing::Values(BlockRow{1, 10, 1152, 52}, BlockRow{2, 30, 3712, 32},
                                         BlockRow{3, 13, 1536, 112}),
                         [](const auto& info) { return "Set" + std::to_string(info.param.set); });

// A device that refuses a request must not be told the download went well:
// the download stops, the memory is locked again, and the outcome is failure.
TEST(SensorSetDownload, AnExceptionMidwayStopsLocksAndFails) {
  const TSensorSetDownload d = Loaded(2);
  for (int32_t step :
       std::vector<int32_t>{kStepDownloadEnable, kStepFirstBlock, 20, 47, kStepLastBlock}) {
    SCOPED_TRACE("refused at step " + std::to_string(step));
    const auto refusal = Refusal(0x65);
    const TSensorSetAction a =
        d.HandleAnswer(step, refusal.data(), static_cast<int>(refusal.size()));
    EXPECT_TRUE(a.Finished);
    EXPECT_TRUE(a.Failed);
    ASSERT_TRUE(a.Next);
    EXPECT_EQ(a.Next->Function, 6);
    EXPECT_EQ(a.Next->Data, (std::vector<uint8_t>{0x1F, 0x41, 0x00, 0x00}));
    EXPECT_EQ(a.NextStep, kStepDownloadAbort);

    // Whatever the answer to the lock, the chain ends there.
    for (const auto& answer : {Echo(6), Refusal(6)}) {
      const TSensorSetAction end = d.HandleAnswer(kStepDownloadAbort, answer.data(), 6);
      EXPECT_FALSE(end.Next);
      EXPECT_EQ(end.NextStep, 0);
    }
  }
  // A refused lock after a complete download still reports failure, without a retry.
  const auto refusal = Refusal(6);
  const TSensorSetAction a = d.HandleAnswer(kStepDownloadClose, refusal.data(), 5);
  EXPECT_TRUE(a.Failed);
  EXPECT_FALSE(a.Next);
}

TEST(SensorSetDownload, StepsOutsideTheDownloadEndTheChain) {
  const TSensorSetDownload d = Loaded(1);
  const auto answer = Echo(6);
  for (int32_t step : std::vector<int32_t>{0, 13, 14, 51}) {
    const TSensorSetAction a = d.HandleAnswer(step, answer.data(), 6);
    EXPECT_FALSE(a.Next) << step;
    EXPECT_EQ(a.NextStep, 0) << step;
  }
}

}  // namespace
