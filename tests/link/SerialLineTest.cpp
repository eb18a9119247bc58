// The line the port layer asks for: 9600 baud, 8 data bits, even parity,
// 2 stop bits, no flow control. A pseudo-terminal keeps baud rate, stop bits
// and flow control, but its driver forces 8 bits and drops the parity, so the
// request itself is recorded on its way to the terminal driver as well.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "ModbusMaster.h"
#include "SerialComPort.h"

namespace {
std::vector<termios> requests;
}

// Every termios the serial library hands to the driver passes through here.
extern "C" int tcsetattr(int fd, int action, const termios* t) {
  using Real = int (*)(int, int, const termios*);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "tcsetattr"));
  if (t) requests.push_back(*t);
  return real(fd, action, t);
}

namespace {

struct Pty {
  int master = -1, slave = -1;
  QString path;
  Pty() {
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) == 0) path = QString::fromLocal8Bit(name);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
};

TEST(SerialLine, PortOpensWith9600Baud8E2AndNoFlowControl) {
  Pty pty;
  ASSERT_FALSE(pty.path.isEmpty());
  // The port as the program sets it up: stored defaults, opened by the master.
  TSerialComPort port;
  TModbusMaster master;
  master.SetPort(&port);
  port.SetPortName(pty.path);
  requests.clear();
  ASSERT_TRUE(master.OpenPort(TModbusMaster::kDefaultAddress, true));

  ASSERT_FALSE(requests.empty());
  // The library sets one parameter per call on top of what the driver
  // reports back, so the pseudo-terminal's dropped parity shows in the calls
  // after the one that asked for it.
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const termios& t) {
    return (t.c_cflag & PARENB) && !(t.c_cflag & PARODD);
  })) << "even parity was never asked for";
  EXPECT_FALSE(std::any_of(requests.begin(), requests.end(),
                           [](const termios& t) { return t.c_cflag & PARODD; }));
  const termios& asked = requests.back();
  EXPECT_EQ(cfgetospeed(&asked), static_cast<speed_t>(B9600));
  EXPECT_EQ(cfgetispeed(&asked), static_cast<speed_t>(B9600));
  EXPECT_EQ(asked.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_TRUE(asked.c_cflag & CSTOPB);
  EXPECT_FALSE(asked.c_cflag & CRTSCTS);
  EXPECT_FALSE(asked.c_iflag & (IXON | IXOFF | IXANY));

  termios kept{};
  ASSERT_EQ(tcgetattr(pty.slave, &kept), 0);
  EXPECT_EQ(cfgetospeed(&kept), static_cast<speed_t>(B9600));
  EXPECT_TRUE(kept.c_cflag & CSTOPB);
  EXPECT_FALSE(kept.c_cflag & CRTSCTS);
  EXPECT_FALSE(kept.c_iflag & (IXON | IXOFF | IXANY));
  EXPECT_FALSE(kept.c_lflag & ICANON) << "raw bytes, no line editing";
  master.ClosePort();
}

}  // namespace
