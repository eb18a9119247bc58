// vestrin-sim on its pseudo-terminal with the user functions of the sensor-set
// download: their frames carry no length libmodbus knows, yet each must be
// taken as one request and answered.
#include <gtest/gtest.h>

#include "RawPort.h"
#include "SimProcess.h"

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

TEST(SimSensorSetLine, UserFunctionFramesAreAnsweredWhole) {
  SimProcess sim;
  ASSERT_TRUE(sim.start({"--model", "KR71300"})) << sim.error().toStdString();
  RawPort port;
  ASSERT_TRUE(port.open(sim.portPath()));
  // A transmitter without the set memory refuses both functions as unknown;
  // what matters here is that the whole frame was read as one request.
  EXPECT_EQ(port.request(Hex("663008")), RawPort::withCrc(Hex("44E601")));
  const QByteArray block = Hex("6508600080") + QByteArray(128, char(0x5A));
  EXPECT_EQ(port.request(block), RawPort::withCrc(Hex("44E501")));
  EXPECT_TRUE(sim.waitForLog("RX fn=65 data=08 60 00 80 5A"));
  // The line is clean afterwards: the next ordinary request is answered.
  EXPECT_EQ(port.request(Hex("030BB80002")), RawPort::withCrc(Hex("44030402020000")));
}

}  // namespace
