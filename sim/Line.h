#pragma once
// The simulator's end of the serial line: a pseudo-terminal that it creates
// itself, or a real serial port.

#include <modbus/modbus.h>
#include <termios.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sim {

class Line {
 public:
  Line() = default;
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  ~Line() { Close(); }

  // Creates a pseudo-terminal pair and points the symlink `link` at its
  // device. Returns an error text for the user, or an empty string.
  std::string OpenPty(const std::string& link);
  // Opens a serial port with 9600 baud, 8 data bits, even parity, 2 stop bits.
  std::string OpenSerial(const std::string& device);
  // Removes the symlink (if it still points at this pseudo-terminal) and
  // closes everything.
  void Close();

  int fd() const { return fd_; }
  // Readable when a client closed the pseudo-terminal (-1 for a serial port).
  int closeWatchFd() const { return watch_; }
  // After a client closed the port, or died with it open: puts the line back
  // to its first settings and drops answers nobody read. Otherwise the next
  // client would meet the port as the dead one left it (9600 8E2), where its
  // own request for 9600 8E2 changes nothing but parity and fails (see
  // OpenPty), and it might read a stale answer.
  // True when a close was seen.
  bool ResetAfterClientClosed();
  bool isPty() const { return slave_ >= 0; }
  // What a client opens: the symlink or the serial device.
  const std::string& path() const { return path_; }

  // Writes the bytes. With `paced` each byte leaves 1.25 ms after the one
  // before (12 bits at 9600 baud), as on a real line. False when the line
  // does not take them within a second.
  bool Send(std::span<const uint8_t> bytes, bool paced);
  // Reads and drops bytes until none has come for `quietMs`.
  void Drain(int quietMs);
  // Reads bytes until none has come for `quietMs` or `max` have arrived.
  std::vector<uint8_t> ReadUntilQuiet(int quietMs, size_t max);

 private:
  int fd_ = -1;
  int slave_ = -1;
  int watch_ = -1;
  termios initial_{};
  modbus_t* serial_ = nullptr;  // owns fd_ for a serial port
  std::string path_;
  std::string ptyName_;
};

}  // namespace sim
