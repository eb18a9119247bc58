// vestrin-sim as a process on its pseudo-terminal: identification, writes,
// dumps, live values and simulation over the line, the control file, clean
// start and stop, and robustness against frames no master should send.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "RawPort.h"
#include "SimProcess.h"

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

class SimLine : public testing::Test {
 protected:
  void Start(const QStringList& args) {
    ASSERT_TRUE(sim_.start(args)) << sim_.error().toStdString();
    ASSERT_TRUE(port_.open(sim_.portPath())) << sim_.portPath().toStdString();
  }
  SimProcess sim_;
  RawPort port_;
};

TEST_F(SimLine, IdentificationSequenceAsTheLogShowsIt) {
  Start({"--model", "KR71500", "--firmware", "0x0312", "--mode", "dip"});
  EXPECT_EQ(port_.request(Hex("030BB80002")), RawPort::withCrc(Hex("440304"
                                                                   "0402"
                                                                   "0000")));
  EXPECT_EQ(port_.request(Hex("030BD40001")), RawPort::withCrc(Hex("4403020312")));
  EXPECT_EQ(port_.request(Hex("061389FFFF")), RawPort::withCrc(Hex("44061389FFFF")));
  EXPECT_EQ(port_.request(Hex("0300160001")), RawPort::withCrc(Hex("4403020000")));
  ASSERT_TRUE(sim_.waitForLog("TX fn=03 data=02 00 00"));
  EXPECT_EQ(sim_.traffic(), QStringList({
                                "RX fn=03 reg=3000 cnt=2 data=",
                                "TX fn=03 data=04 04 02 00 00",
                                "RX fn=03 reg=3028 cnt=1 data=",
                                "TX fn=03 data=02 03 12",
                                "RX fn=06 reg=5001 cnt=1 data=FF FF",
                                "TX fn=06 data=13 89 FF FF",
                                "RX fn=03 reg=22 cnt=1 data=",
                                "TX fn=03 data=02 00 00",
                            }));
  // Time stamps: whole milliseconds, never going back.
  qint64 last = -1;
  for (const QString& line : sim_.rawLogLines()) {
    bool ok = false;
    const qint64 ms = line.section(' ', 0, 0).toLongLong(&ok);
    ASSERT_TRUE(ok) << line.toStdString();
    EXPECT_GE(ms, last);
    last = ms;
  }
}

TEST_F(SimLine, WritesLandInTheDumpAndSurviveTheEnd) {
  Start({"--model", "KR71300", "--tag", "OLD"});
  ASSERT_TRUE(port_.write(5150, QByteArray("TT-4711         ")));
  EXPECT_EQ(port_.request(Hex("0614570001")), RawPort::withCrc(Hex("44061457"
                                                                   "0001")));
  EXPECT_EQ(port_.request(Hex("0620140043")), RawPort::withCrc(Hex("4406201400"
                                                                   "43")));
  EXPECT_EQ(port_.read(5150, 8), QByteArray("TT-4711         "));

  const QJsonObject dump = sim_.dump();
  ASSERT_FALSE(dump.isEmpty());
  EXPECT_EQ(dump.value("model").toString(), "KR71300");
  EXPECT_EQ(dump.value("saves").toInt(), 1);
  EXPECT_EQ(dump.value("requests").toInt(), 4);
  const QMap<int, int> regs = SimProcess::registersOf(dump);
  EXPECT_EQ(regs.value(5150), 0x5454);
  EXPECT_EQ(regs.value(5207), 1);
  EXPECT_EQ(regs.value(3000), 0x0202);
  EXPECT_FALSE(regs.contains(3012));

  const QString link = sim_.portPath();
  port_.close();
  ASSERT_TRUE(sim_.stop());
  struct stat st {};
  EXPECT_NE(lstat(link.toLocal8Bit().constData(), &st), 0) << "symlink left behind";
  const QJsonObject last = sim_.lastDump();
  EXPECT_GT(last.value("seq").toInt(), dump.value("seq").toInt());
  EXPECT_EQ(SimProcess::registersOf(last).value(5207), 1);
}

TEST_F(SimLine, LiveValuesFollowConfigurationAndControlFile) {
  Start({"--model", "KR71300", "--range", "0:200", "--output", "1", "--primary", "50", "--cold",
         "21.5"});
  const QByteArray live = port_.read(0, 4);
  ASSERT_EQ(live.size(), 8);
  EXPECT_FLOAT_EQ(BytesFloat(live, 0), 50.0f);
  EXPECT_FLOAT_EQ(BytesFloat(live, 4), 21.5f);
  EXPECT_FLOAT_EQ(BytesFloat(port_.read(12, 2)), 25.0f);
  EXPECT_EQ(port_.read(17, 1), Hex("0000"));

  // Sensor error with the output driven high: 22 mA is 112.5 % of 4 ... 20 mA.
  ASSERT_TRUE(sim_.control("status 0x4006\n"));
  EXPECT_EQ(port_.read(17, 1), Hex("4006"));
  EXPECT_FLOAT_EQ(BytesFloat(port_.read(12, 2)), 112.5f);

  ASSERT_TRUE(sim_.control("status 0\nprimary 250\n"));
  EXPECT_EQ(port_.read(17, 1), Hex("8000"));  // beyond the range
  EXPECT_FLOAT_EQ(BytesFloat(port_.read(12, 2)), 100.0f);

  EXPECT_FALSE(sim_.control("range 0:100\n"));  // start-up only: refused, nothing changes
  EXPECT_TRUE(sim_.waitForLog("CTL error"));
  EXPECT_EQ(port_.read(17, 1), Hex("8000"));
}

TEST_F(SimLine, SimulationKeepsRunningAfterTheClientLeaves) {
  Start({"--model", "KR71300", "--primary", "20"});
  ASSERT_TRUE(port_.write(1001, FloatBytes(42.0f)));
  ASSERT_TRUE(port_.write(1000, Hex("0002")));
  port_.close();

  RawPort again;
  ASSERT_TRUE(again.open(sim_.portPath()));
  EXPECT_EQ(again.read(1000, 1), Hex("0002"));
  EXPECT_FLOAT_EQ(BytesFloat(again.read(0, 2)), 42.0f);
  EXPECT_FLOAT_EQ(BytesFloat(again.read(12, 2)), 42.0f);

  // Output simulation takes over the output, the input goes back to live.
  ASSERT_TRUE(again.write(1003, FloatBytes(75.0f)));
  ASSERT_TRUE(again.write(1000, Hex("0001")));
  EXPECT_FLOAT_EQ(BytesFloat(again.read(12, 2)), 75.0f);
  EXPECT_FLOAT_EQ(BytesFloat(again.read(0, 2)), 20.0f);
  EXPECT_EQ(sim_.dump().value("simulation").toInt(), 1);
}

// What a serial-port client sets: raw, 9600 baud, 8 data bits, even parity, 2 stop bits.
bool SetLikeAClient(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
  t.c_cflag |= CLOCAL | CREAD | PARENB | CSTOPB;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

TEST(SimProcessStart, NextClientMeetsAFreshPortAfterOneDiedWithItOpen) {
  SimProcess sim;
  ASSERT_TRUE(sim.start({"--model", "KR71300"})) << sim.error().toStdString();
  const QByteArray path = sim.portPath().toLocal8Bit();
  // A client that configures the port, asks, and vanishes without restoring
  // the settings or reading the answer (as when it is killed).
  int first = open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(first, 0);
  ASSERT_TRUE(SetLikeAClient(first));
  const QByteArray request = RawPort::withCrc(Hex("44030BB80002"));
  ASSERT_EQ(write(first, request.constData(), request.size()), request.size());
  pollfd answered{first, POLLIN, 0};
  ASSERT_EQ(poll(&answered, 1, 10000), 1);  // the answer waits, unread
  close(first);
  ASSERT_TRUE(sim.waitForLog("CLOSE"));

  // The same settings again would fail on a port left as the first client left it.
  int second = open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(second, 0);
  EXPECT_TRUE(SetLikeAClient(second)) << strerror(errno);
  char stale[64];
  EXPECT_LE(read(second, stale, sizeof stale), 0) << "an old answer waits in the port";
  close(second);
}

TEST_F(SimLine, IgnoresOrRefusesBadFramesAndKeepsServing) {
  Start({"--model", "KR71300"});
  const QByteArray goodRead = Hex("030BB80002");
  const QByteArray goodAnswer = RawPort::withCrc(Hex("44030402020000"));
  struct Case {
    const char* what;
    QByteArray bytes;
    QByteArray answer;  // expected answer, empty for none
    const char* logged;
  };
  QByteArray badCrc = RawPort::withCrc(Hex("44030BB80002"));
  badCrc[badCrc.size() - 1] = char(badCrc.back() ^ 0x55);
  QByteArray overlong = Hex("4410141E007DFA") + QByteArray(250, 'x');
  const Case cases[] = {
      {"bad CRC", badCrc, {}, "BAD crc"},
      {"another slave", RawPort::withCrc(Hex("01030BB80002")), {}, "IGN addr=01 fn=03"},
      {"another slave, unknown function",
       RawPort::withCrc(Hex("0141000102030405060708")),
       {},
       "IGN addr=01 fn=41"},
      {"unknown function with data", RawPort::withCrc(Hex("4441000102030405")), {}, "BAD crc"},
      {"unknown function without data", RawPort::withCrc(Hex("4411")),
       RawPort::withCrc(Hex("449101")), "TX fn=91 data=01"},
      {"too many registers", RawPort::withCrc(Hex("44030BB8007E")), RawPort::withCrc(Hex("448303")),
       "TX fn=83 data=03"},
      {"overlong write", RawPort::withCrc(overlong), {}, "BAD too-long"},
      {"cut-off request", Hex("44030BB8"), {}, "BAD incomplete"},
      {"line noise", QByteArray(1, char(68)) + QByteArray(63, char(0xFF)), {}, "BAD crc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = sim_.logLines().size();
    port_.send(c.bytes);
    // The simulator logs its verdict before it answers, so once the line is
    // there a missing answer is missing for good.
    bool logged = false;
    for (int i = 0; i < 1000 && !logged; ++i) {
      for (const QString& l : sim_.logLines().mid(before)) logged = logged || l.contains(c.logged);
      if (!logged) usleep(10000);
    }
    EXPECT_TRUE(logged) << sim_.logLines().mid(before).join(" | ").toStdString();
    EXPECT_EQ(port_.receive(c.answer.isEmpty() ? 100 : 3000), c.answer);
    EXPECT_EQ(port_.request(goodRead), goodAnswer);
  }
  // A broadcast write runs without an answer.
  port_.send(
      RawPort::withCrc(Hex("0006145700"
                           "01")));
  ASSERT_TRUE(sim_.waitForLog("RX addr=00 fn=06 reg=5207 cnt=1 data=00 01"));
  EXPECT_TRUE(port_.receive(100).isEmpty());
  EXPECT_EQ(port_.read(5207, 1), Hex("0001"));
  EXPECT_TRUE(sim_.isRunning());
}

TEST_F(SimLine, PacedAnswersTakeTheTimeOfTheLine) {
  Start({"--model", "KR71300", "--paced"});
  QElapsedTimer timer;
  timer.start();
  const QByteArray answer = port_.request(Hex("03141E0008"));  // 21-byte answer
  const qint64 elapsed = timer.elapsed();
  EXPECT_EQ(answer.size(), 21);
  EXPECT_EQ(answer, RawPort::withCrc(answer.left(19)));
  EXPECT_GE(elapsed, 21 * 5 / 4);  // at least 1.25 ms per byte went by
}

TEST(SimProcessStart, RefusesBadArgumentsWithAMessage) {
  struct Case {
    QStringList args;
    const char* message;
  };
  const Case cases[] = {
      {{"--model", "KR99999"}, "unknown model \"KR99999\""},
      {{"--model", "KR71300", "--range", "zero:100"}, "START:END"},
      {{"--model", "KR71300", "--set", "4711=1"}, "has no register 4711"},
  };
  for (const Case& c : cases) {
    SimProcess sim;
    EXPECT_FALSE(sim.start(c.args));
    EXPECT_TRUE(sim.error().contains(c.message)) << sim.error().toStdString();
  }
}

TEST(SimProcessStart, ServesARealPortGivenWithPort) {
  // A second pseudo-terminal stands in for a null-modem cable: the
  // simulator opens one end as a serial port, the test talks on the other.
  int master = -1;
  int slave = -1;
  char name[256] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  SimProcess sim;
  ASSERT_TRUE(sim.start({"--model", "KR71700", "--port", name})) << sim.error().toStdString();
  EXPECT_EQ(sim.portPath(), QString(name));
  const QByteArray request = RawPort::withCrc(Hex("44030BB80001"));
  ASSERT_EQ(write(master, request.constData(), request.size()), request.size());
  QByteArray answer;
  for (int i = 0; i < 300 && answer.size() < 7; ++i) {
    char buf[64];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n > 0)
      answer.append(buf, n);
    else
      usleep(10000);
  }
  EXPECT_EQ(answer, RawPort::withCrc(Hex("4403020602")));
  EXPECT_TRUE(sim.stop());
  close(master);
  close(slave);
}

}  // namespace
