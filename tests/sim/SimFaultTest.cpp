// The fault options of vestrin-sim, each seen from the master's side of the line.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>
#include <ostream>

#include "RawPort.h"
#include "SimProcess.h"

namespace {

const QByteArray kRead3000 = QByteArray::fromHex("030BB80002");
const QByteArray kAnswer3000 = RawPort::withCrc(QByteArray::fromHex("44030402020000"));

struct FaultCase {
  const char* name;
  QStringList args;
  std::function<void(SimProcess&, RawPort&)> check;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SimFault : public testing::TestWithParam<FaultCase> {};

TEST_P(SimFault, BehavesAsAsked) {
  const FaultCase& c = GetParam();
  SimProcess sim;
  ASSERT_TRUE(sim.start(QStringList{"--model", "KR71300"} + c.args)) << sim.error().toStdString();
  RawPort port;
  ASSERT_TRUE(port.open(sim.portPath()));
  c.check(sim, port);
}

const FaultCase kFaults[] = {
    {"Silent",
     {"--silent"},
     [](SimProcess& sim, RawPort& port) {
       EXPECT_TRUE(port.request(kRead3000, 300).isEmpty());
       EXPECT_TRUE(sim.waitForLog("DROP silent"));
       EXPECT_TRUE(sim.logLines().contains("RX fn=03 reg=3000 cnt=2 data="));
     }},
    {"AnswerFirst",
     {"--answer-first", "2"},
     [](SimProcess& sim, RawPort& port) {
       EXPECT_EQ(port.request(kRead3000), kAnswer3000);
       EXPECT_EQ(port.request(kRead3000), kAnswer3000);
       EXPECT_TRUE(port.request(kRead3000, 300).isEmpty());
       // A device that is gone does not run writes either.
       EXPECT_TRUE(port.request(QByteArray::fromHex("0614570001"), 300).isEmpty());
       EXPECT_EQ(SimProcess::registersOf(sim.dump()).value(5207), 0);
     }},
    {"DropMid",
     {"--drop-mid", "1"},
     [](SimProcess& sim, RawPort& port) {
       EXPECT_EQ(port.request(kRead3000), kAnswer3000);
       EXPECT_EQ(port.request(kRead3000), kAnswer3000.left(kAnswer3000.size() / 2));
       EXPECT_TRUE(port.request(kRead3000, 300).isEmpty());
       EXPECT_TRUE(sim.waitForLog("TX fn=03 cut=4 data=04 02 02 00 00"));
       EXPECT_TRUE(sim.waitForLog("DROP drop-mid"));
     }},
    {"BadCrcEveryOther",
     {"--bad-crc-every", "2"},
     [](SimProcess& sim, RawPort& port) {
       EXPECT_EQ(port.request(kRead3000), kAnswer3000);
       const QByteArray bad = port.request(kRead3000);
       ASSERT_EQ(bad.size(), kAnswer3000.size());
       EXPECT_EQ(bad.left(7), kAnswer3000.left(7));
       EXPECT_NE(bad.right(2), kAnswer3000.right(2));
       EXPECT_EQ(port.request(kRead3000), kAnswer3000);
       EXPECT_TRUE(sim.waitForLog("TX fn=03 crc=bad data=04 02 02 00 00"));
     }},
    {"AnotherAddress",
     {"--answer-address", "69"},
     [](SimProcess& sim, RawPort& port) {
       EXPECT_EQ(port.request(kRead3000), RawPort::withCrc(QByteArray::fromHex("45030402020000")));
       EXPECT_TRUE(sim.waitForLog("TX fn=03 addr=45 data=04 02 02 00 00"));
     }},
    {"ExceptionForARegister",
     {"--exception", "3001:6"},
     [](SimProcess&, RawPort& port) {
       EXPECT_EQ(port.request(kRead3000), RawPort::withCrc(QByteArray::fromHex("448306")));
       EXPECT_EQ(port.read(3000, 1), QByteArray::fromHex("0202"));
     }},
    {"Late",
     {"--delay", "300"},
     [](SimProcess&, RawPort& port) {
       QElapsedTimer timer;
       timer.start();
       EXPECT_EQ(port.request(kRead3000, 10000), kAnswer3000);
       EXPECT_GE(timer.elapsed(), 300);
     }},
    {"ChangedAtRunTime",
     {},
     [](SimProcess& sim, RawPort& port) {
       EXPECT_EQ(port.request(kRead3000), kAnswer3000);
       ASSERT_TRUE(sim.control("answer-first 1\n"));  // counting starts again
       EXPECT_EQ(port.request(kRead3000), kAnswer3000);
       EXPECT_TRUE(port.request(kRead3000, 300).isEmpty());
       ASSERT_TRUE(sim.control("answer-first off\nexception 3000:2\n"));
       EXPECT_EQ(port.request(kRead3000), RawPort::withCrc(QByteArray::fromHex("448302")));
     }},
};

INSTANTIATE_TEST_SUITE_P(Faults, SimFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
