// vestrin-sim: a Modbus RTU slave at address 68 that behaves like a connected
// transmitter, for tests, benchmarks and work without hardware.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "Device.h"
#include "K38r72100.h"
#include "Line.h"
#include "Model.h"
#include "Options.h"
#include "Server.h"
#include "TrafficLog.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_dump = 0;

void OnStop(int) { g_stop = 1; }
void OnDump(int) { g_dump = 1; }

void Install(int signal, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocking call returns and the loop sees the flag
  sigaction(signal, &sa, nullptr);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vestrin-sim: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const auto start = sim::Server::Clock::now();
  sim::SimOptions options;
  bool help = false;
  const std::string error =
      sim::ParseCommandLine(options, std::vector<std::string>(argv + 1, argv + argc), help);
  if (help) {
    std::fputs(sim::UsageText().c_str(), stdout);
    return 0;
  }
  if (!error.empty()) return Fail(error + " (see vestrin-sim --help)");
  const sim::Model* model = sim::FindModel(options.model);
  if (model == nullptr) {
    std::string names;
    for (const sim::Model& m : sim::AllModels()) names += " " + std::string(m.name);
    return Fail("unknown model \"" + options.model + "\"; known models:" + names);
  }
  sim::Device device(*model, options);
  // The K38R72100 always has its sensor-set memory.
  if (options.sensorSetMemory || sim::HasSensorSetMemory(*model)) device.PlugSensorSetMemory();
  if (options.heldSet != 0 && !sim::PreloadSensorSet(device, options.heldSet))
    return Fail("--held-set needs the K38R72100 or --sensor-set-memory");
  if (!device.StartupError().empty()) return Fail(device.StartupError());

  sim::TrafficLog log;
  if (!options.logFile.empty() && !log.Open(options.logFile)) {
    return Fail("cannot write the log " + options.logFile);
  }

  Install(SIGTERM, OnStop);
  Install(SIGINT, OnStop);
  Install(SIGHUP, OnStop);
  Install(SIGUSR1, OnDump);
  std::signal(SIGPIPE, SIG_IGN);

  sim::Line line;
  const std::string opened =
      options.port.empty() ? line.OpenPty(options.link) : line.OpenSerial(options.port);
  if (!opened.empty()) return Fail(opened);

  int code = 0;
  {
    sim::Server server(options, device, line, log, start);
    // The one line on stdout: a caller waits for it before it opens the port.
    std::printf("%s\n", line.path().c_str());
    std::fflush(stdout);
    code = server.Run(g_stop, g_dump);
    server.WriteDump();
  }
  line.Close();
  return code;
}
