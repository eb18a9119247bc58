#pragma once
// Everything the simulator can be told: command-line options, the same names
// as lines of a profile file, and the subset that the control file may change
// while the simulator runs.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// The firmware words that --firmware older / newer stand for: the KR71100
// has its adjustable outputs, error items 2 and 3 and the finer minimum spans
// from 0x0200 on.
inline constexpr uint16_t kOlderFirmware = 0x0150;
inline constexpr uint16_t kNewerFirmware = 0x0210;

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
  // Writes to these registers are acknowledged but change nothing: a device
  // that does not take what it was sent.
  std::set<uint16_t> ignoredWrites;
};

// Values only the universal transmitter (KR71100) has: the PC set's
// cold-junction temperature and line resistance, the adjustable output
// ranges and the editable characteristic. Unset fields take its defaults.
struct UniversalOptions {
  std::optional<float> manTemp;   // 5107-5108, °C
  std::optional<float> ofs2Wire;  // 5109-5110, Ohm
  std::optional<std::pair<float, float>> outputRange;     // 5201-5204
  std::optional<std::pair<float, float>> dipOutputRange;  // 5221-5224
  std::optional<std::string> sensorText;                  // 5300-5307
  std::optional<uint8_t> charRange;                       // 5308
  std::optional<uint8_t> charInput;                       // 5309: 0 Ohm, 1 mV
  std::map<int, std::pair<int16_t, float>> charPoints;    // point -> °C, input value
  std::optional<int> charCount;                           // used points; the rest are markers

  bool Any() const {
    return manTemp || ofs2Wire || outputRange || dipOutputRange || sensorText || charRange ||
           charInput || !charPoints.empty() || charCount;
  }
};

// How the K38R72100 takes its tag: only after the write-enable cycle (the
// device's way), at once, or never (a device that keeps refusing).
enum class WriteEnableMode : uint16_t { kCycle = 0, kOpen = 1, kRefusing = 2 };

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
  int heldSet = 0;               // K38R72100: the sensor set the memory holds at start
  WriteEnableMode writeEnable = WriteEnableMode::kCycle;  // K38R72100

  // Identification.
  std::optional<uint16_t> code;  // register 3000 instead of the model's code
  uint16_t ext = 0;              // register 3001: ExtHi, ExtLo
  uint32_t serial = 12345678;
  std::optional<std::string> deviceText;
  std::optional<uint16_t> firmware;
  std::optional<uint16_t> word3029;
  uint32_t info20 = 0;  // K38R71400: the switch word (--switches)
  bool pcMode = true;
  bool modeRegister = true;

  // Configuration.
  ParameterSet pc;
  ParameterSet dip;
  std::string tag;
  // K38R71400: the configuration word set by software (5004-5005) and the
  // programming time stamp (5002-5003).
  std::optional<uint32_t> configWord;
  uint32_t stamp = 0;
  std::vector<std::pair<uint16_t, uint16_t>> presets;  // --set REG=VALUE, applied last
  UniversalOptions universal;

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
