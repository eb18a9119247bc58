#pragma once
// Everything the simulator can be told: command-line options, the same names
// as lines of a profile file, and the subset that the control file may change
// while the simulator runs.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// One parameter set of a KR-style transmitter (the PC-mode set or the set
// chosen by the DIP switches). Unset fields take the model's defaults.
struct ParameterSet {
  std::optional<uint8_t> sensor;
  std::optional<uint8_t> connection;
  std::optional<float> start;
  std::optional<float> end;
  std::optional<uint8_t> output;
  std::optional<uint8_t> characteristic;  // 0 rising, 1 falling
  std::optional<uint8_t> error;           // 0 high error level, 1 low
};

// Misbehaviour on request, for tests of the master's error paths. Counters
// start when the simulator starts and again whenever the control file
// changes a fault.
struct FaultOptions {
  bool silent = false;     // never answer
  int answerFirst = -1;    // answer this many requests, then fall silent
  int dropMid = -1;        // answer this many, send half of the next answer, then silence
  int badCrcEvery = 0;     // corrupt the CRC of every Nth answer
  int answerAddress = -1;  // answer from this address instead of 68
  int delayMs = 0;         // answer this late
  std::map<uint16_t, uint8_t> exceptions;  // register -> exception code
};

struct SimOptions {
  std::string model;
  std::string link = "/tmp/vestrin-sim0";
  std::string port;  // a real serial port instead of a pseudo-terminal
  bool paced = false;
  std::string logFile;
  std::string dumpFile;
  std::string controlFile;
  std::string memoryDumpFile;    // the sensor-set memory, 4096 bytes as they are
  bool sensorSetMemory = false;  // give the device the sensor-set memory

  // Identification.
  std::optional<uint16_t> code;  // register 3000 instead of the model's code
  uint16_t ext = 0;              // register 3001: ExtHi, ExtLo
  uint32_t serial = 12345678;
  std::optional<std::string> deviceText;
  std::optional<uint16_t> firmware;
  std::optional<uint16_t> word3029;
  uint32_t info20 = 0;
  bool pcMode = true;
  bool modeRegister = true;

  // Configuration.
  ParameterSet pc;
  ParameterSet dip;
  std::string tag;
  std::vector<std::pair<uint16_t, uint16_t>> presets;  // --set REG=VALUE, applied last

  // Live values.
  uint16_t status = 0;
  std::optional<float> primary;  // fixed primary value; moves slowly when unset
  std::optional<float> cold;     // fixed cold-junction temperature

  FaultOptions faults;
};

enum class OptionSource { kCommandLine, kProfile, kControl };

// Applies one option by its long name (without the dashes). `value` is empty
// for flags given without a value. Returns an error text for the user, or an
// empty string. Options that only make sense at start-up are refused from the
// control file.
std::string ApplyOption(SimOptions& options, std::string_view name, std::string_view value,
                        OptionSource source);

// Applies a profile or control text: one option per line, "name value" or
// "name = value"; blank lines and lines starting with '#' are skipped. Stops at
// the first bad line and returns "<where>:<line>: <message>".
std::string ApplyOptionText(SimOptions& options, std::string_view text, OptionSource source,
                            std::string_view where);

// Parses the command line. Returns an error text (empty on success);
// `helpWanted` is set for --help.
std::string ParseCommandLine(SimOptions& options, const std::vector<std::string>& args,
                             bool& helpWanted);

// The --help text: every option with its argument and meaning.
std::string UsageText();

// Whether an option name may appear in the control file.
bool IsRuntimeOption(std::string_view name);

}  // namespace sim
