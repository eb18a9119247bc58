#include "K38r71400.h"

#include <array>

namespace sim {
namespace {

constexpr Access R = Access::kRead;
constexpr Access W = Access::kWrite;
constexpr Access RW = Access::kReadWrite;

// clang-format off
constexpr RegisterBlock kRegisters[] = {
  {0,    4,  R,  "primary value, cold-junction temperature (singles)"},
  {12,   2,  R,  "output in percent of span (single)"},
  {17,   1,  R,  "status bits"},
  {20,   2,  R,  "switch word: S1 in bits 0-9, S2 in bits 10-19 (32 bit)"},
  {22,   1,  R,  "operating mode: 0 DIP switches, else PC"},
  {3000, 1,  R,  "device code: CodeHi, CodeLo"},
  {3001, 1,  R,  "extension: ExtHi, ExtLo"},
  {3002, 2,  R,  "serial number (32 bit)"},
  {3004, 8,  R,  "device text, 16 characters"},
  {3028, 1,  R,  "firmware"},
  {3029, 1,  R,  "further word"},
  {5001, 1,  W,  "identification handshake, takes 0xFFFF"},
  {5002, 2,  RW, "programming time stamp (32 bit)"},
  {5004, 2,  RW, "configuration word set by software (32 bit)"},
  {5150, 8,  RW, "measuring-point tag, 16 characters"},
  {8212, 1,  W,  "command: 0x0043 ends a save"},
};
// clang-format on

// Start codes above 21 (300 °C) stand for these temperatures.
constexpr std::array<float, 10> kUpperStarts = {350, 400, 450, 500, 550, 600, 700, 800, 900, 1000};

class K38r71400 final : public ModelBehaviour {
 public:
  void Configure(RegisterImage& image, const SimOptions& options, const Model&) const override {
    image.SetU32(5004, options.configWord.value_or(kK38DefaultWord));
    image.SetU32(5002, options.stamp);
    image.SetText(5150, options.tag, 16);
  }

  // The switches rule when any is ON; `pcMode` (register 22) plays no part.
  ActiveSet Active(const RegisterImage& image, bool) const override {
    const uint32_t switches = image.GetU32(20);
    const uint32_t w = switches != 0 ? switches : image.GetU32(5004);
    ActiveSet a;
    a.start = K38StartOfCode(static_cast<uint8_t>((w >> 5) & 0x1F));
    a.end = K38EndOfCode(static_cast<uint8_t>((w >> 10) & 0x3F));
    a.output = static_cast<uint8_t>((w >> 16) & 3);
    a.characteristic = static_cast<uint8_t>((w >> 18) & 1);
    a.error = static_cast<uint8_t>((w >> 19) & 1);  // 0 high, 1 low
    // Sensor fields 5-7 and compensation 3 do not exist: the device reports
    // a wrong sensor or connection type.
    if ((w & 7) > 4 || ((w >> 3) & 3) == 3) a.faults |= 0x0080;
    return a;
  }
};

}  // namespace

float K38StartOfCode(uint8_t code) {
  if (code >= 22 && code <= 31) return kUpperStarts[code - 22];
  return 25.0f * code - 225.0f;
}

float K38EndOfCode(uint8_t code) { return 25.0f * code - 175.0f; }

std::span<const RegisterBlock> K38r71400Registers() { return kRegisters; }

const ModelBehaviour& K38r71400Behaviour() {
  static const K38r71400 behaviour;
  return behaviour;
}

}  // namespace sim
