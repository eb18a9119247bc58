#include "Line.h"

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace sim {
namespace {

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WaitWritable(int fd, int timeoutMs) {
  pollfd p{fd, POLLOUT, 0};
  int rc;
  do {
    rc = poll(&p, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  return rc > 0;
}

bool WriteAll(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, data, n);
    if (w > 0) {
      data += w;
      n -= static_cast<size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && errno == EAGAIN) {
      if (!WaitWritable(fd, 1000)) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string Line::OpenPty(const std::string& link) {
  struct stat st {};
  if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    return "--link " + link + " exists and is not a symlink; not replacing it";
  }
  char name[256] = {};
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return Errno("openpty");
  // The client's side starts raw, so a client that does not configure the line
  // gets no echo or line editing (echo would send our answers back to us).
  // Speed and stop bits stay at the kernel's defaults on purpose: glibc's
  // tcsetattr() fails with EINVAL on a pseudo-terminal when a request for even
  // parity (which a pseudo-terminal never keeps) changes no other flag, so a
  // 9600 8E2 client must find something else to change.
  termios t{};
  tcgetattr(slave, &t);
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  tcsetattr(slave, TCSANOW, &t);
  tcgetattr(slave, &initial_);
  // Non-blocking, so a client that never reads cannot stall the simulator.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

  const std::string temp = link + ".new";
  unlink(temp.c_str());
  if (symlink(name, temp.c_str()) != 0 || rename(temp.c_str(), link.c_str()) != 0) {
    const std::string error = Errno("cannot create the symlink " + link);
    unlink(temp.c_str());
    close(master);
    close(slave);
    return error;
  }
  // The slave stays open for the simulator's whole life: without it every
  // read on the master fails with EIO while no client has the port open.
  fd_ = master;
  slave_ = slave;
  ptyName_ = name;
  path_ = link;
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ >= 0 && inotify_add_watch(watch_, name, IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
    close(watch_);
    watch_ = -1;
  }
  return {};
}

std::string Line::OpenSerial(const std::string& device) {
  serial_ = modbus_new_rtu(device.c_str(), 9600, 'E', 8, 2);
  if (serial_ == nullptr) return Errno("cannot set up " + device);
  if (modbus_connect(serial_) != 0) {
    const std::string error = "cannot open " + device + ": " + modbus_strerror(errno);
    modbus_free(serial_);
    serial_ = nullptr;
    return error;
  }
  fd_ = modbus_get_socket(serial_);
  path_ = device;
  return {};
}

void Line::Close() {
  if (!ptyName_.empty()) {
    char target[256] = {};
    const ssize_t n = readlink(path_.c_str(), target, sizeof target - 1);
    if (n > 0 && ptyName_ == std::string(target, static_cast<size_t>(n))) unlink(path_.c_str());
    ptyName_.clear();
  }
  if (serial_) {
    // A real port gets its old settings back; libmodbus closes the descriptor.
    modbus_close(serial_);
    modbus_free(serial_);
    serial_ = nullptr;
    fd_ = -1;
  }
  if (fd_ >= 0) close(fd_);
  if (slave_ >= 0) close(slave_);
  if (watch_ >= 0) close(watch_);
  fd_ = slave_ = watch_ = -1;
}

bool Line::ResetAfterClientClosed() {
  alignas(inotify_event) char events[4096];
  bool closed = false;
  while (read(watch_, events, sizeof events) > 0) closed = true;
  if (!closed) return false;
  // Flush first: a client that manages to configure the port has to find it empty.
  tcflush(slave_, TCIFLUSH);
  tcsetattr(slave_, TCSANOW, &initial_);
  return true;
}

bool Line::Send(std::span<const uint8_t> bytes, bool paced) {
  if (!paced) return WriteAll(fd_, bytes.data(), bytes.size());
  using Clock = std::chrono::steady_clock;
  constexpr auto kByteTime = std::chrono::microseconds(1250);
  const auto start = Clock::now();
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::this_thread::sleep_until(start + kByteTime * static_cast<int>(i + 1));
    if (!WriteAll(fd_, &bytes[i], 1)) return false;
  }
  return true;
}

void Line::Drain(int quietMs) {
  uint8_t buf[256];
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    const int rc = poll(&p, 1, quietMs);
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0 || !(p.revents & POLLIN)) return;
    if (read(fd_, buf, sizeof buf) <= 0) return;
  }
}

std::vector<uint8_t> Line::ReadUntilQuiet(int quietMs, size_t max) {
  std::vector<uint8_t> bytes;
  uint8_t buf[256];
  while (bytes.size() < max) {
    pollfd p{fd_, POLLIN, 0};
    const int rc = poll(&p, 1, quietMs);
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0 || !(p.revents & POLLIN)) break;
    const ssize_t n = read(fd_, buf, std::min(sizeof buf, max - bytes.size()));
    if (n <= 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  return bytes;
}

}  // namespace sim
