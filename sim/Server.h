#pragma once
// The simulator's main loop: receives requests with libmodbus, answers them
// from the device, applies faults, the control file and dump requests, and
// keeps the live values moving while the line is quiet.

#include <modbus/modbus.h>

#include <chrono>
#include <csignal>
#include <span>
#include <string>

#include "Device.h"
#include "Dump.h"
#include "FaultPlan.h"
#include "Line.h"
#include "Options.h"
#include "TrafficLog.h"

namespace sim {

class Server {
 public:
  using Clock = std::chrono::steady_clock;

  Server(const SimOptions& options, Device& device, Line& line, TrafficLog& log,
         Clock::time_point start);
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  ~Server();

  // Serves until `stop` becomes non-zero; writes a dump whenever `dumpWanted`
  // is set (and clears it). Returns the process exit code.
  int Run(const volatile std::sig_atomic_t& stop, volatile std::sig_atomic_t& dumpWanted);
  // Writes the --dump file and the --dump-memory file now (each a no-op
  // without its option).
  void WriteDump();

 private:
  double Now() const;
  void NewReceiver();
  void Receive();
  void Handle(std::span<const uint8_t> adu);
  // A frame of a sensor-set user function that libmodbus cut short; true when
  // it was completed and handled.
  bool ReceiveUserFunction(const uint8_t* head);
  void CheckControlFile();

  SimOptions options_;
  Device& device_;
  Line& line_;
  TrafficLog& log_;
  Clock::time_point start_;
  modbus_t* receiver_ = nullptr;
  FaultPlan plan_;
  DumpCounters counters_;
  std::string controlText_;
  double nextControlCheck_ = 0.0;
};

}  // namespace sim
