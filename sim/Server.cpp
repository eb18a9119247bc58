#include "Server.h"

#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "Protocol.h"

namespace sim {
namespace {

// How often the loop wakes up without traffic: live values, control file, dumps.
constexpr int kTickMs = 100;
// Longest pause allowed inside one request before it counts as cut off. A USB
// adapter delivers a frame in chunks up to its latency timer (16 ms) apart.
constexpr uint32_t kByteTimeoutUs = 100'000;
// Quiet time that ends a damaged or foreign frame. A pseudo-terminal delivers
// a frame in one piece; a real line gets the USB chunk gap plus margin.
constexpr int kPtyQuietMs = 3;
constexpr int kSerialQuietMs = 20;

std::string ReadWholeFile(const std::string& path, bool& exists) {
  std::ifstream in(path, std::ios::binary);
  exists = static_cast<bool>(in);
  std::ostringstream text;
  if (exists) text << in.rdbuf();
  return text.str();
}

std::string OneLine(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (!out.empty()) out += "; ";
    out += line;
  }
  return out;
}

std::string Hex2(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
  return buf;
}

}  // namespace

Server::Server(const SimOptions& options, Device& device, Line& line, TrafficLog& log,
               Clock::time_point start)
    : options_(options), device_(device), line_(line), log_(log), start_(start) {
  NewReceiver();
}

Server::~Server() {
  // The descriptor belongs to the Line; modbus_close() would also put a zeroed
  // termios on it (B0, a hang-up), so only the context is freed.
  if (receiver_) modbus_free(receiver_);
}

double Server::Now() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

void Server::NewReceiver() {
  // A fresh context per frame error: after a request for another slave
  // libmodbus takes the next frame for that slave's answer and drops it,
  // which on a line with one slave would swallow the master's next request.
  if (receiver_) modbus_free(receiver_);
  receiver_ = modbus_new_rtu("/dev/null", 9600, 'E', 8, 2);
  modbus_set_slave(receiver_, kSlaveAddress);
  modbus_set_socket(receiver_, line_.fd());
  modbus_set_byte_timeout(receiver_, 0, kByteTimeoutUs);
}

int Server::Run(const volatile std::sig_atomic_t& stop, volatile std::sig_atomic_t& dumpWanted) {
  while (!stop) {
    if (dumpWanted) {
      dumpWanted = 0;
      WriteDump();
    }
    const double now = Now();
    if (now >= nextControlCheck_) {
      nextControlCheck_ = now + kTickMs / 1000.0;
      CheckControlFile();
    }
    device_.Update(now);

    pollfd p[2] = {{line_.fd(), POLLIN, 0}, {line_.closeWatchFd(), POLLIN, 0}};
    const int rc = poll(p, line_.closeWatchFd() >= 0 ? 2 : 1, kTickMs);
    if (rc < 0) {
      if (errno == EINTR) continue;
      std::fprintf(stderr, "vestrin-sim: poll: %s\n", std::strerror(errno));
      return 1;
    }
    // A client's close is handled before any request that follows it.
    if ((p[1].revents & POLLIN) && line_.ResetAfterClientClosed()) log_.Write(Now(), "CLOSE");
    if (rc == 0 || !p[0].revents) continue;
    if (!(p[0].revents & POLLIN)) {
      // A serial adapter that went away: wait instead of spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
      continue;
    }
    Receive();
  }
  return 0;
}

void Server::Receive() {
  uint8_t adu[MODBUS_RTU_MAX_ADU_LENGTH] = {};
  const int rc = modbus_receive(receiver_, adu);
  if (rc > 0) {
    Handle(std::span<const uint8_t>(adu, static_cast<size_t>(rc)));
    return;
  }
  const int error = errno;
  if (error == EMBBADCRC && ReceiveUserFunction(adu)) return;
  if (rc == 0) {
    log_.Write(Now(), "IGN addr=" + Hex2(adu[0]) + " fn=" + Hex2(adu[1]));
  } else if (error == EMBBADCRC) {
    log_.Write(Now(), "BAD crc");
  } else if (error == EMBBADDATA) {
    log_.Write(Now(), "BAD too-long");
  } else if (error == ETIMEDOUT) {
    log_.Write(Now(), "BAD incomplete");
  } else {
    log_.Write(Now(), std::string("BAD ") + modbus_strerror(error));
    std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
  }
  // Whatever is left of the frame goes, so the next request starts clean.
  line_.Drain(line_.isPty() ? kPtyQuietMs : kSerialQuietMs);
  NewReceiver();
}

bool Server::ReceiveUserFunction(const uint8_t* head) {
  // libmodbus knows no length for the user functions of the sensor-set
  // download (0x65, 0x66): it stops after four bytes and reports a bad CRC.
  // The rest of such a frame follows without a gap, so it is collected until
  // the line is quiet and the whole frame checked here.
  if (head[0] != kSlaveAddress || !SensorSetMemory::Handles(head[1])) return false;
  std::vector<uint8_t> frame(head, head + 4);
  const std::vector<uint8_t> rest = line_.ReadUntilQuiet(
      line_.isPty() ? kPtyQuietMs : kSerialQuietMs, MODBUS_RTU_MAX_ADU_LENGTH - frame.size());
  frame.insert(frame.end(), rest.begin(), rest.end());
  const uint16_t crc = Crc16(std::span(frame).first(frame.size() - 2));
  const bool good = frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
  NewReceiver();
  if (!good) return false;  // logged and drained as any bad frame
  Handle(frame);
  return true;
}

void Server::Handle(std::span<const uint8_t> adu) {
  const double now = Now();
  if (adu.size() < 4) return;
  const uint8_t address = adu[0];
  const auto pdu = adu.subspan(1, adu.size() - 3);  // without address and CRC
  log_.Write(now, std::string("RX ") + (address == kBroadcastAddress ? "addr=00 " : "") +
                      DescribeRequest(pdu));
  if (address == kBroadcastAddress) {
    // A broadcast is never answered; only writes make sense in one.
    if (IsWriteFunction(pdu[0])) AnswerRequest(device_, pdu, now);
    return;
  }
  ++counters_.requests;
  const AnswerPlan plan = plan_.Next(options_.faults);
  if (!plan.send) {
    log_.Write(now, "DROP " + plan.silence);
    return;
  }
  const std::vector<uint8_t> answer = AnswerRequest(device_, pdu, now);
  const std::vector<uint8_t> frame = BuildFrame(plan.address, answer, plan.corruptCrc);
  size_t length = frame.size();
  if (plan.cut) length = frame.size() / 2;
  if (plan.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(plan.delayMs));

  std::string line = "TX fn=" + Hex2(answer[0]);
  if (plan.address != kSlaveAddress) line += " addr=" + Hex2(plan.address);
  if (plan.corruptCrc) line += " crc=bad";
  if (plan.cut) line += " cut=" + std::to_string(length);
  line += " data=" + Hex(std::span(answer).subspan(1));
  // Logged before sending, so the line is there by the time a client has the answer.
  log_.Write(Now(), line);
  ++counters_.answers;
  if (!line_.Send(std::span(frame).first(length), options_.paced && line_.isPty())) {
    log_.Write(Now(), "BAD line does not take the answer");
  }
}

void Server::CheckControlFile() {
  if (options_.controlFile.empty()) return;
  bool exists = false;
  const std::string text = ReadWholeFile(options_.controlFile, exists);
  if (!exists || text == controlText_) return;
  controlText_ = text;
  SimOptions changed = options_;
  const std::string error =
      ApplyOptionText(changed, text, OptionSource::kControl, options_.controlFile);
  if (!error.empty()) {
    std::fprintf(stderr, "vestrin-sim: %s\n", error.c_str());
    log_.Write(Now(), "CTL error " + error);
    return;
  }
  options_ = changed;
  device_.SetLive(options_.status, options_.primary, options_.cold);
  device_.SetForcedExceptions(options_.faults.exceptions);
  device_.SetIgnoredWrites(options_.faults.ignoredWrites);
  plan_.Restart();
  log_.Write(Now(), "CTL " + OneLine(text));
}

void Server::WriteDump() {
  const SensorSetMemory* memory = device_.sensorSets();
  if (memory && !options_.memoryDumpFile.empty()) {
    const auto bytes = memory->Bytes();
    if (!WriteFileAtomically(options_.memoryDumpFile, std::string(bytes.begin(), bytes.end()))) {
      std::fprintf(stderr, "vestrin-sim: cannot write the memory dump %s\n",
                   options_.memoryDumpFile.c_str());
    }
  }
  if (options_.dumpFile.empty()) return;
  device_.Update(Now());
  ++counters_.seq;
  if (!WriteFileAtomically(options_.dumpFile, DumpJson(device_, counters_))) {
    std::fprintf(stderr, "vestrin-sim: cannot write the dump %s\n", options_.dumpFile.c_str());
  }
}

}  // namespace sim
