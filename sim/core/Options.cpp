#include "Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "Model.h"

namespace sim {
namespace {

enum class Kind { kFlag, kValue };
enum class Scope { kStartup, kRuntime };

struct OptionRow {
  const char* name;
  Kind kind;
  Scope scope;
  const char* argument;  // for the usage text
  const char* help;
  std::function<std::string(SimOptions&, std::string_view)> apply;
};

std::string Trim(std::string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Decimal or 0x-prefixed hexadecimal, within [lo, hi].
std::optional<int64_t> ParseInt(std::string_view text, int64_t lo, int64_t hi) {
  std::string s = Trim(text);
  int base = 10;
  std::string_view digits = s;
  bool negative = false;
  if (!digits.empty() && digits[0] == '-') {
    negative = true;
    digits.remove_prefix(1);
  }
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.empty()) return std::nullopt;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (negative) v = -v;
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(std::string_view text) {
  std::string s = Trim(text);
  if (s.empty()) return std::nullopt;
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  if (in.fail() || !in.eof() || !std::isfinite(v) || std::fabs(v) > 1e30) return std::nullopt;
  return static_cast<float>(v);
}

std::optional<bool> ParseSwitch(std::string_view text) {
  const std::string s = Lower(Trim(text));
  if (s.empty() || s == "on" || s == "1" || s == "yes" || s == "true") return true;
  if (s == "off" || s == "0" || s == "no" || s == "false") return false;
  return std::nullopt;
}

bool IsOff(std::string_view text) { return Lower(Trim(text)) == "off"; }

std::string Bad(std::string_view name, std::string_view value, std::string_view expected) {
  return "--" + std::string(name) + ": \"" + std::string(value) + "\" is not " +
         std::string(expected);
}

// Setters shared by the rows below.
auto Byte(std::optional<uint8_t> ParameterSet::*field, ParameterSet SimOptions::*set,
          const char* name) {
  return [=](SimOptions& o, std::string_view v) -> std::string {
    auto n = ParseInt(v, 0, 255);
    if (!n) return Bad(name, v, "a number from 0 to 255");
    (o.*set).*field = static_cast<uint8_t>(*n);
    return {};
  };
}

auto Characteristic(ParameterSet SimOptions::*set, const char* name) {
  return [=](SimOptions& o, std::string_view v) -> std::string {
    const std::string s = Lower(Trim(v));
    if (s == "rising") {
      (o.*set).characteristic = 0;
    } else if (s == "falling") {
      (o.*set).characteristic = 1;
    } else if (auto n = ParseInt(v, 0, 255)) {
      (o.*set).characteristic = static_cast<uint8_t>(*n);
    } else {
      return Bad(name, v, "rising, falling or a number from 0 to 255");
    }
    return {};
  };
}

auto Error(ParameterSet SimOptions::*set, const char* name) {
  return [=](SimOptions& o, std::string_view v) -> std::string {
    const std::string s = Lower(Trim(v));
    if (s == "high") {
      (o.*set).error = 0;
    } else if (s == "low") {
      (o.*set).error = 1;
    } else if (auto n = ParseInt(v, 0, 255)) {
      (o.*set).error = static_cast<uint8_t>(*n);
    } else {
      return Bad(name, v, "high, low or a number from 0 to 255");
    }
    return {};
  };
}

auto Range(ParameterSet SimOptions::*set, const char* name) {
  return [=](SimOptions& o, std::string_view v) -> std::string {
    // Signs belong to the numbers, so "-50:-10" splits at the colon as expected.
    const size_t colon = v.find(':');
    if (colon == std::string_view::npos) return Bad(name, v, "START:END");
    auto start = ParseFloat(v.substr(0, colon));
    auto end = ParseFloat(v.substr(colon + 1));
    if (!start || !end) return Bad(name, v, "START:END with two numbers");
    (o.*set).start = *start;
    (o.*set).end = *end;
    return {};
  };
}

template <typename T>
auto Number(T SimOptions::*field, const char* name, int64_t max, const char* expected) {
  return [=](SimOptions& o, std::string_view v) -> std::string {
    auto n = ParseInt(v, 0, max);
    if (!n) return Bad(name, v, expected);
    o.*field = static_cast<T>(*n);
    return {};
  };
}

auto Switch(void (*set)(SimOptions&, bool), const char* name) {
  return [=](SimOptions& o, std::string_view v) -> std::string {
    auto b = ParseSwitch(v);
    if (!b) return Bad(name, v, "on or off");
    set(o, *b);
    return {};
  };
}

auto Word(std::optional<uint16_t> SimOptions::*field, const char* name) {
  return [=](SimOptions& o, std::string_view v) -> std::string {
    auto n = ParseInt(v, 0, 0xFFFF);
    if (!n) return Bad(name, v, "a number from 0 to 0xFFFF");
    o.*field = static_cast<uint16_t>(*n);
    return {};
  };
}

auto Path(std::string SimOptions::*field, const char* name) {
  return [=](SimOptions& o, std::string_view v) -> std::string {
    if (Trim(v).empty()) return "--" + std::string(name) + " needs a path";
    o.*field = Trim(v);
    return {};
  };
}

// A count fault: a number >= 0, or "off".
auto Count(int FaultOptions::*field, const char* name, int off, int min) {
  return [=](SimOptions& o, std::string_view v) -> std::string {
    if (IsOff(v)) {
      o.faults.*field = off;
      return {};
    }
    auto n = ParseInt(v, min, 1000000);
    if (!n) return Bad(name, v, min == 0 ? "a number >= 0 or off" : "a number >= 1 or off");
    o.faults.*field = static_cast<int>(*n);
    return {};
  };
}

auto OptionalFloat(std::optional<float> SimOptions::*field, const char* name) {
  return [=](SimOptions& o, std::string_view v) -> std::string {
    if (IsOff(v)) {
      (o.*field).reset();
      return {};
    }
    auto f = ParseFloat(v);
    if (!f) return Bad(name, v, "a number or off");
    o.*field = *f;
    return {};
  };
}

auto UniversalFloat(std::optional<float> UniversalOptions::*field, const char* name) {
  return [=](SimOptions& o, std::string_view v) -> std::string {
    auto f = ParseFloat(v);
    if (!f) return Bad(name, v, "a number");
    o.universal.*field = *f;
    return {};
  };
}

auto UniversalRange(std::optional<std::pair<float, float>> UniversalOptions::*field,
                    const char* name) {
  return [=](SimOptions& o, std::string_view v) -> std::string {
    const size_t colon = v.find(':');
    if (colon == std::string_view::npos) return Bad(name, v, "BEGIN:END");
    auto begin = ParseFloat(v.substr(0, colon));
    auto end = ParseFloat(v.substr(colon + 1));
    if (!begin || !end) return Bad(name, v, "BEGIN:END with two numbers");
    o.universal.*field = std::make_pair(*begin, *end);
    return {};
  };
}

const std::vector<OptionRow>& Rows() {
  using P = ParameterSet;
  static const std::vector<OptionRow> rows = {
      // Line.
      {"model", Kind::kValue, Scope::kStartup, "NAME", "model to simulate (list below)",
       [](SimOptions& o, std::string_view v) -> std::string {
         o.model = Trim(v);
         return o.model.empty() ? "--model needs a model name" : "";
       }},
      {"link", Kind::kValue, Scope::kStartup, "PATH",
       "symlink to the pseudo-terminal (default /tmp/vestrin-sim0)",
       Path(&SimOptions::link, "link")},
      {"port", Kind::kValue, Scope::kStartup, "DEVICE",
       "serve this serial port (9600 8E2) instead of a pseudo-terminal",
       Path(&SimOptions::port, "port")},
      {"paced", Kind::kFlag, Scope::kStartup, "",
       "send answers at the pace of a 9600 8E2 line, 1.25 ms per byte",
       Switch([](SimOptions& o, bool on) { o.paced = on; }, "paced")},
      {"log", Kind::kValue, Scope::kStartup, "FILE", "write one line per request and answer",
       Path(&SimOptions::logFile, "log")},
      {"dump", Kind::kValue, Scope::kStartup, "FILE",
       "write the register image as JSON on exit and on SIGUSR1",
       Path(&SimOptions::dumpFile, "dump")},
      {"dump-memory", Kind::kValue, Scope::kStartup, "FILE",
       "write the sensor-set memory (4096 bytes) on exit and on SIGUSR1",
       Path(&SimOptions::memoryDumpFile, "dump-memory")},
      {"control", Kind::kValue, Scope::kStartup, "FILE",
       "re-read this file every 100 ms and apply its options",
       Path(&SimOptions::controlFile, "control")},
      {"profile", Kind::kValue, Scope::kStartup, "FILE", "read options from a file, one per line",
       nullptr},
      // Identification.
      {"code", Kind::kValue, Scope::kStartup, "WORD",
       "register 3000 instead of the model's device code (CodeHi * 256 + CodeLo)",
       Word(&SimOptions::code, "code")},
      {"ext", Kind::kValue, Scope::kStartup, "WORD",
       "register 3001, ExtHi * 256 + ExtLo (default 0)",
       Number(&SimOptions::ext, "ext", 0xFFFF, "a number from 0 to 0xFFFF")},
      {"serial", Kind::kValue, Scope::kStartup, "N",
       "serial number, registers 3002-3003 (default 12345678)",
       Number(&SimOptions::serial, "serial", 0xFFFFFFFFLL, "a 32-bit number")},
      {"device-text", Kind::kValue, Scope::kStartup, "TEXT",
       "device text, registers 3004-3011, up to 16 characters",
       [](SimOptions& o, std::string_view v) -> std::string {
         if (v.size() > 16) return "--device-text: at most 16 characters";
         o.deviceText = std::string(v);
         return {};
       }},
      {"firmware", Kind::kValue, Scope::kStartup, "WORD|older|newer",
       "firmware word, register 3028 (default 0x0312, KR71100 0x0210); "
       "older = 0x0150, newer = 0x0210",
       [](SimOptions& o, std::string_view v) -> std::string {
         const std::string s = Lower(Trim(v));
         if (s == "older") {
           o.firmware = kOlderFirmware;
         } else if (s == "newer") {
           o.firmware = kNewerFirmware;
         } else if (auto n = ParseInt(v, 0, 0xFFFF)) {
           o.firmware = static_cast<uint16_t>(*n);
         } else {
           return Bad("firmware", v, "older, newer or a number from 0 to 0xFFFF");
         }
         return {};
       }},
      {"word3029", Kind::kValue, Scope::kStartup, "WORD", "register 3029 (default 0x1370)",
       Word(&SimOptions::word3029, "word3029")},
      {"info20", Kind::kValue, Scope::kStartup, "N", "Info20, registers 20-21 (default 0)",
       Number(&SimOptions::info20, "info20", 0xFFFFFFFFLL, "a 32-bit number")},
      {"switches", Kind::kValue, Scope::kStartup, "off|WORD|S1-N,S2-N,...",
       "K38R71400: switch word in registers 20-21: off (all OFF, the default), the "
       "word as a number, or the switches that are ON (S1-1 ... S1-10, S2-1 ... S2-10)",
       [](SimOptions& o, std::string_view v) -> std::string {
         const std::string s = Lower(Trim(v));
         if (s == "off") {
           o.info20 = 0;
           return {};
         }
         if (auto n = ParseInt(s, 0, 0xFFFFF)) {
           o.info20 = static_cast<uint32_t>(*n);
           return {};
         }
         uint32_t word = 0;
         size_t at = 0;
         while (at <= s.size()) {
           const size_t comma = std::min(s.find(',', at), s.size());
           const std::string item = Trim(std::string_view(s).substr(at, comma - at));
           const bool s1 = item.rfind("s1-", 0) == 0, s2 = item.rfind("s2-", 0) == 0;
           auto n = (s1 || s2) ? ParseInt(std::string_view(item).substr(3), 1, 10) : std::nullopt;
           if (!n) return Bad("switches", v, "off, a number up to 0xFFFFF or S1-N,S2-N,...");
           word |= 1u << ((s2 ? 10 : 0) + *n - 1);
           at = comma + 1;
         }
         o.info20 = word;
         return {};
       }},
      {"config-word", Kind::kValue, Scope::kStartup, "WORD",
       "K38R71400: configuration word set by software, registers 5004-5005 (default 11552)",
       [](SimOptions& o, std::string_view v) -> std::string {
         auto n = ParseInt(v, 0, 0xFFFFFFFFLL);
         if (!n) return Bad("config-word", v, "a 32-bit number");
         o.configWord = static_cast<uint32_t>(*n);
         return {};
       }},
      {"stamp", Kind::kValue, Scope::kStartup, "N",
       "K38R71400: programming time stamp, registers 5002-5003 (default 0)",
       Number(&SimOptions::stamp, "stamp", 0xFFFFFFFFLL, "a 32-bit number")},
      {"mode", Kind::kValue, Scope::kStartup, "pc|dip",
       "operating mode in register 22: PC settings (1) or DIP switches (0)",
       [](SimOptions& o, std::string_view v) -> std::string {
         const std::string s = Lower(Trim(v));
         if (s != "pc" && s != "dip") return Bad("mode", v, "pc or dip");
         o.pcMode = s == "pc";
         return {};
       }},
      {"sensor-set-memory", Kind::kFlag, Scope::kStartup, "",
       "give the device the sensor-set memory (4 KiB at 0x086000, enable register 8001)",
       Switch([](SimOptions& o, bool on) { o.sensorSetMemory = on; }, "sensor-set-memory")},
      {"held-set", Kind::kValue, Scope::kStartup, "0|1|2|3",
       "K38R72100: the sensor set its memory holds at start (high byte of 5100; default 0)",
       [](SimOptions& o, std::string_view v) -> std::string {
         const auto n = ParseInt(v, 0, 3);
         if (!n) return Bad("held-set", v, "0, 1, 2 or 3");
         o.heldSet = static_cast<int>(*n);
         return {};
       }},
      {"write-enable", Kind::kValue, Scope::kStartup, "cycle|open|refusing",
       "K38R72100: take the tag only after the write-enable cycle (default), at once, or never",
       [](SimOptions& o, std::string_view v) -> std::string {
         const std::string s = Lower(Trim(v));
         if (s == "cycle") {
           o.writeEnable = WriteEnableMode::kCycle;
         } else if (s == "open") {
           o.writeEnable = WriteEnableMode::kOpen;
         } else if (s == "refusing") {
           o.writeEnable = WriteEnableMode::kRefusing;
         } else {
           return Bad("write-enable", v, "cycle, open or refusing");
         }
         return {};
       }},
      {"no-mode-register", Kind::kFlag, Scope::kStartup, "",
       "answer exception 2 for register 22, as older devices do",
       Switch([](SimOptions& o, bool on) { o.modeRegister = !on; }, "no-mode-register")},
      // PC-mode parameter set.
      {"sensor", Kind::kValue, Scope::kStartup, "CODE", "sensor code (register 5100)",
       Byte(&P::sensor, &SimOptions::pc, "sensor")},
      {"connection", Kind::kValue, Scope::kStartup, "CODE", "connection code (register 5101)",
       Byte(&P::connection, &SimOptions::pc, "connection")},
      {"range", Kind::kValue, Scope::kStartup, "START:END",
       "measuring range in degrees C (registers 5102-5105)", Range(&SimOptions::pc, "range")},
      {"output", Kind::kValue, Scope::kStartup, "CODE",
       "output code: 0 = 0-20 mA, 1 = 4-20 mA, 2 = 0-10 V, 3 = 0-5 V; KR71100 also "
       "4 = 0-10 mA, 5 = 2-10 mA, 6 = 2-10 V, 7 = 1-5 V, 8/9 = adjustable V/mA (5200 low byte)",
       Byte(&P::output, &SimOptions::pc, "output")},
      {"characteristic", Kind::kValue, Scope::kStartup, "rising|falling",
       "characteristic (5200 high byte)", Characteristic(&SimOptions::pc, "characteristic")},
      {"error", Kind::kValue, Scope::kStartup, "high|low",
       "output level on sensor error (register 5207)", Error(&SimOptions::pc, "error")},
      // DIP-switch parameter set.
      {"dip-sensor", Kind::kValue, Scope::kStartup, "CODE", "DIP set: sensor code (5120)",
       Byte(&P::sensor, &SimOptions::dip, "dip-sensor")},
      {"dip-connection", Kind::kValue, Scope::kStartup, "CODE", "DIP set: connection code (5121)",
       Byte(&P::connection, &SimOptions::dip, "dip-connection")},
      {"dip-range", Kind::kValue, Scope::kStartup, "START:END", "DIP set: range (5122-5125)",
       Range(&SimOptions::dip, "dip-range")},
      {"dip-output", Kind::kValue, Scope::kStartup, "CODE", "DIP set: output code (5220 low byte)",
       Byte(&P::output, &SimOptions::dip, "dip-output")},
      {"dip-characteristic", Kind::kValue, Scope::kStartup, "rising|falling",
       "DIP set: characteristic (5220 high byte)",
       Characteristic(&SimOptions::dip, "dip-characteristic")},
      {"dip-error", Kind::kValue, Scope::kStartup, "high|low",
       "DIP set: output level on sensor error (5227)", Error(&SimOptions::dip, "dip-error")},
      // Universal transmitter only.
      {"man-temp", Kind::kValue, Scope::kStartup, "VALUE",
       "KR71100: manual cold-junction temperature in degrees C (5107-5108)",
       UniversalFloat(&UniversalOptions::manTemp, "man-temp")},
      {"ofs2wire", Kind::kValue, Scope::kStartup, "VALUE",
       "KR71100: 2-wire line resistance in Ohm (5109-5110)",
       UniversalFloat(&UniversalOptions::ofs2Wire, "ofs2wire")},
      {"output-range", Kind::kValue, Scope::kStartup, "BEGIN:END",
       "KR71100 from firmware 0x0200: adjustable output range in V or mA (5201-5204)",
       UniversalRange(&UniversalOptions::outputRange, "output-range")},
      {"dip-output-range", Kind::kValue, Scope::kStartup, "BEGIN:END",
       "KR71100 from firmware 0x0200: DIP set's adjustable output range (5221-5224)",
       UniversalRange(&UniversalOptions::dipOutputRange, "dip-output-range")},
      {"sensor-text", Kind::kValue, Scope::kStartup, "TEXT",
       "KR71100: name of the editable characteristic, up to 16 characters (5300-5307)",
       [](SimOptions& o, std::string_view v) -> std::string {
         if (v.size() > 16) return "--sensor-text: at most 16 characters";
         o.universal.sensorText = std::string(v);
         return {};
       }},
      {"char-input", Kind::kValue, Scope::kStartup, "ohm|mv",
       "KR71100: input signal of the editable characteristic (5309)",
       [](SimOptions& o, std::string_view v) -> std::string {
         const std::string s = Lower(Trim(v));
         if (s != "ohm" && s != "mv") return Bad("char-input", v, "ohm or mv");
         o.universal.charInput = s == "mv" ? 1 : 0;
         return {};
       }},
      {"char-range", Kind::kValue, Scope::kStartup, "0|3",
       "KR71100: 3 when the characteristic stays within 650 Ohm or +-100 mV (5308)",
       [](SimOptions& o, std::string_view v) -> std::string {
         auto n = ParseInt(v, 0, 3);
         if (!n || (*n != 0 && *n != 3)) return Bad("char-range", v, "0 or 3");
         o.universal.charRange = static_cast<uint8_t>(*n);
         return {};
       }},
      {"char-point", Kind::kValue, Scope::kStartup, "K=TEMP:VALUE",
       "KR71100: point K (0-20) of the characteristic, whole degrees C and input value "
       "(repeatable)",
       [](SimOptions& o, std::string_view v) -> std::string {
         const size_t eq = v.find('=');
         const size_t colon = v.find(':');
         if (eq == std::string_view::npos || colon == std::string_view::npos || colon < eq)
           return Bad("char-point", v, "K=TEMP:VALUE");
         auto k = ParseInt(v.substr(0, eq), 0, 20);
         auto temp = ParseInt(v.substr(eq + 1, colon - eq - 1), -32768, 32767);
         auto value = ParseFloat(v.substr(colon + 1));
         if (!k || !temp || !value)
           return Bad("char-point", v, "K=TEMP:VALUE with K 0-20 and a 16-bit temperature");
         o.universal.charPoints[static_cast<int>(*k)] = {static_cast<int16_t>(*temp), *value};
         return {};
       }},
      {"char-points", Kind::kValue, Scope::kStartup, "N",
       "KR71100: points in use (1-21); the end marker takes point N",
       [](SimOptions& o, std::string_view v) -> std::string {
         auto n = ParseInt(v, 1, 21);
         if (!n) return Bad("char-points", v, "a number from 1 to 21");
         o.universal.charCount = static_cast<int>(*n);
         return {};
       }},
      {"tag", Kind::kValue, Scope::kStartup, "TEXT",
       "measuring-point tag, registers 5150-5157, up to 16 characters",
       [](SimOptions& o, std::string_view v) -> std::string {
         if (v.size() > 16) return "--tag: at most 16 characters";
         o.tag = std::string(v);
         return {};
       }},
      {"set", Kind::kValue, Scope::kStartup, "REG=VALUE",
       "preset any register of the model (repeatable, applied last)",
       [](SimOptions& o, std::string_view v) -> std::string {
         const size_t eq = v.find('=');
         if (eq == std::string_view::npos) return Bad("set", v, "REG=VALUE");
         auto reg = ParseInt(v.substr(0, eq), 0, 0xFFFF);
         auto val = ParseInt(v.substr(eq + 1), 0, 0xFFFF);
         if (!reg || !val) return Bad("set", v, "REG=VALUE with numbers from 0 to 0xFFFF");
         o.presets.emplace_back(static_cast<uint16_t>(*reg), static_cast<uint16_t>(*val));
         return {};
       }},
      // Live values.
      {"status", Kind::kValue, Scope::kRuntime, "WORD",
       "status register 17 (bit 14 drives the output to its error value)",
       Number(&SimOptions::status, "status", 0xFFFF, "a number from 0 to 0xFFFF")},
      {"primary", Kind::kValue, Scope::kRuntime, "VALUE|off",
       "hold the primary value (registers 0-1) at VALUE",
       OptionalFloat(&SimOptions::primary, "primary")},
      {"cold", Kind::kValue, Scope::kRuntime, "VALUE|off",
       "hold the cold-junction temperature (registers 2-3) at VALUE",
       OptionalFloat(&SimOptions::cold, "cold")},
      // Faults.
      {"silent", Kind::kFlag, Scope::kRuntime, "", "never answer (requests are still logged)",
       Switch([](SimOptions& o, bool on) { o.faults.silent = on; }, "silent")},
      {"answer-first", Kind::kValue, Scope::kRuntime, "N|off", "answer only the first N requests",
       Count(&FaultOptions::answerFirst, "answer-first", -1, 0)},
      {"drop-mid", Kind::kValue, Scope::kRuntime, "N|off",
       "answer N requests, send half of the next answer, then nothing",
       Count(&FaultOptions::dropMid, "drop-mid", -1, 0)},
      {"bad-crc-every", Kind::kValue, Scope::kRuntime, "N|off",
       "corrupt the CRC of every Nth answer",
       Count(&FaultOptions::badCrcEvery, "bad-crc-every", 0, 1)},
      {"answer-address", Kind::kValue, Scope::kRuntime, "ADDR|off",
       "answer from this slave address instead of 68",
       [](SimOptions& o, std::string_view v) -> std::string {
         if (IsOff(v)) {
           o.faults.answerAddress = -1;
           return {};
         }
         auto n = ParseInt(v, 0, 255);
         if (!n) return Bad("answer-address", v, "an address from 0 to 255 or off");
         o.faults.answerAddress = static_cast<int>(*n);
         return {};
       }},
      {"exception", Kind::kValue, Scope::kRuntime, "REG[:CODE]|off",
       "answer exception CODE (default 4) to every request touching REG (repeatable; off clears)",
       [](SimOptions& o, std::string_view v) -> std::string {
         if (IsOff(v)) {
           o.faults.exceptions.clear();
           return {};
         }
         const size_t colon = v.find(':');
         auto reg = ParseInt(v.substr(0, colon), 0, 0xFFFF);
         std::optional<int64_t> code = 4;
         if (colon != std::string_view::npos) code = ParseInt(v.substr(colon + 1), 1, 255);
         if (!reg || !code) return Bad("exception", v, "REG or REG:CODE (code 1 to 255)");
         o.faults.exceptions[static_cast<uint16_t>(*reg)] = static_cast<uint8_t>(*code);
         return {};
       }},
      {"ignore-write", Kind::kValue, Scope::kRuntime, "REG[,REG...]|off",
       "acknowledge writes to these registers but keep their old values (repeatable; off clears)",
       [](SimOptions& o, std::string_view v) -> std::string {
         if (IsOff(v)) {
           o.faults.ignoredWrites.clear();
           return {};
         }
         std::set<uint16_t> regs;
         size_t from = 0;
         while (from <= v.size()) {
           const size_t comma = std::min(v.find(',', from), v.size());
           auto reg = ParseInt(v.substr(from, comma - from), 0, 0xFFFF);
           if (!reg) return Bad("ignore-write", v, "registers from 0 to 0xFFFF, comma-separated");
           regs.insert(static_cast<uint16_t>(*reg));
           from = comma + 1;
         }
         o.faults.ignoredWrites.insert(regs.begin(), regs.end());
         return {};
       }},
      {"delay", Kind::kValue, Scope::kRuntime, "MS", "answer MS milliseconds late",
       [](SimOptions& o, std::string_view v) -> std::string {
         auto n = ParseInt(v, 0, 60000);
         if (!n) return Bad("delay", v, "milliseconds from 0 to 60000");
         o.faults.delayMs = static_cast<int>(*n);
         return {};
       }},
  };
  return rows;
}

const OptionRow* FindRow(std::string_view name) {
  for (const OptionRow& r : Rows()) {
    if (name == r.name) return &r;
  }
  return nullptr;
}

std::string ReadFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool IsRuntimeOption(std::string_view name) {
  const OptionRow* row = FindRow(name);
  return row != nullptr && row->scope == Scope::kRuntime;
}

std::string ApplyOption(SimOptions& options, std::string_view name, std::string_view value,
                        OptionSource source) {
  const OptionRow* row = FindRow(name);
  if (row == nullptr) return "unknown option --" + std::string(name);
  if (source == OptionSource::kControl && row->scope != Scope::kRuntime) {
    return "--" + std::string(name) + " can only be given at start-up";
  }
  if (row->kind == Kind::kValue && value.empty() && std::string_view(row->name) != "device-text" &&
      std::string_view(row->name) != "tag") {
    return "--" + std::string(name) + " needs a value (" + row->argument + ")";
  }
  if (std::string_view(row->name) == "profile") {
    if (source != OptionSource::kCommandLine) return "--profile cannot be nested";
    const std::string path = Trim(value);
    bool ok = false;
    const std::string text = ReadFile(path, ok);
    if (!ok) return "cannot read the profile " + path;
    return ApplyOptionText(options, text, OptionSource::kProfile, path);
  }
  return row->apply(options, value);
}

std::string ApplyOptionText(SimOptions& options, std::string_view text, OptionSource source,
                            std::string_view where) {
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    const std::string line = Trim(text.substr(pos, eol - pos));
    pos = eol + 1;
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    // "name value", "name = value" or "name=value"; a leading "--" is tolerated.
    std::string_view rest = line;
    if (rest.substr(0, 2) == "--") rest.remove_prefix(2);
    size_t split = rest.find_first_of(" \t=");
    std::string name(rest.substr(0, split));
    std::string value;
    if (split != std::string_view::npos) {
      std::string v = Trim(rest.substr(split));
      if (!v.empty() && v[0] == '=') v.erase(0, 1);
      value = Trim(v);
    }
    std::string error = ApplyOption(options, name, value, source);
    if (!error.empty()) {
      return std::string(where) + ":" + std::to_string(lineNo) + ": " + error;
    }
  }
  return {};
}

std::string ParseCommandLine(SimOptions& options, const std::vector<std::string>& args,
                             bool& helpWanted) {
  helpWanted = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      helpWanted = true;
      return {};
    }
    if (arg.substr(0, 2) != "--") return "unexpected argument \"" + std::string(arg) + "\"";
    arg.remove_prefix(2);
    std::string name(arg);
    std::string value;
    bool hasValue = false;
    if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
      name = std::string(arg.substr(0, eq));
      value = std::string(arg.substr(eq + 1));
      hasValue = true;
    }
    const OptionRow* row = FindRow(name);
    if (row == nullptr) return "unknown option --" + name;
    if (row->kind == Kind::kValue && !hasValue) {
      if (i + 1 >= args.size()) return "--" + name + " needs a value (" + row->argument + ")";
      value = args[++i];
    }
    std::string error = ApplyOption(options, name, value, OptionSource::kCommandLine);
    if (!error.empty()) return error;
  }
  if (options.model.empty()) return "--model is required";
  return {};
}

namespace {
// Headings of the option list, before the first option of each group; the
// README's option tables have the same groups.
const std::map<std::string_view, const char*>& GroupHeadings() {
  static const std::map<std::string_view, const char*> headings = {
      {"model", "Line and files:"},     {"code", "Identification:"},
      {"sensor", "Configuration:"},     {"status", "Live values (run time):"},
      {"silent", "Faults (run time):"},
  };
  return headings;
}
}  // namespace

std::string UsageText() {
  std::string text =
      "Usage: vestrin-sim --model NAME [options]\n"
      "Simulates a transmitter as a Modbus RTU slave at address 68 (9600 baud, 8E2).\n"
      "A profile file and the control file take the same options, one per line,\n"
      "as \"name value\"; only the options marked * may appear in the control file.\n"
      "  -h, --help                      show this help and exit\n";
  for (const OptionRow& r : Rows()) {
    if (const auto heading = GroupHeadings().find(r.name); heading != GroupHeadings().end())
      text += std::string("\n") + heading->second + "\n";
    std::string left = std::string("  --") + r.name;
    if (r.argument[0] != '\0') left += std::string(" ") + r.argument;
    if (r.scope == Scope::kRuntime) left += " *";
    if (left.size() < 33) {
      left.resize(34, ' ');
    } else {
      left += "\n" + std::string(34, ' ');
    }
    text += left + r.help + "\n";
  }
  text += "\nModels:";
  for (const Model& m : AllModels()) {
    text += ' ';
    text += m.name;
  }
  return text + "\n";
}

}  // namespace sim
