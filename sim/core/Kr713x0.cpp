#include "Kr713x0.h"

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
  {20,   2,  R,  "Info20 (32 bit)"},
  {22,   1,  R,  "operating mode: 0 DIP switches, else PC"},
  {1000, 1,  RW, "simulation mode: 0 off, 1 output, 2 input, 4 ramp"},
  {1001, 2,  RW, "simulated input value (single)"},
  {1003, 2,  RW, "simulated output in percent (single)"},
  {3000, 1,  R,  "device code: CodeHi, CodeLo"},
  {3001, 1,  R,  "extension: ExtHi, ExtLo"},
  {3002, 2,  R,  "serial number (32 bit)"},
  {3004, 8,  R,  "device text, 16 characters"},
  {3028, 1,  R,  "firmware"},
  {3029, 1,  R,  "further word"},
  {5001, 1,  W,  "identification handshake, takes 0xFFFF"},
  {5002, 2,  RW, "programming time stamp (32 bit)"},
  {5100, 1,  RW, "PC set: sensor code (low byte)"},
  {5101, 1,  RW, "PC set: connection code (low byte)"},
  {5102, 2,  RW, "PC set: range start (single)"},
  {5104, 2,  RW, "PC set: range end (single)"},
  {5106, 1,  R,  "PC set: word 5106"},
  {5120, 1,  R,  "DIP set: sensor code"},
  {5121, 1,  R,  "DIP set: connection code"},
  {5122, 2,  R,  "DIP set: range start"},
  {5124, 2,  R,  "DIP set: range end"},
  {5126, 1,  R,  "DIP set: word 5126"},
  {5150, 8,  RW, "measuring-point tag, 16 characters"},
  {5200, 1,  RW, "PC set: characteristic (high byte), output (low byte)"},
  {5206, 1,  R,  "PC set: word 5206"},
  {5207, 1,  RW, "PC set: behaviour on error (low byte)"},
  {5220, 1,  R,  "DIP set: characteristic, output"},
  {5226, 1,  R,  "DIP set: word 5226"},
  {5227, 1,  R,  "DIP set: behaviour on error"},
  {8212, 1,  W,  "command: 0x0043 ends a save"},
};
// clang-format on

// Register offsets of one parameter set; the DIP set lies 20 registers above
// the PC set in both of its blocks.
struct SetLayout {
  uint16_t sensor, connection, start, end, word1, outputWord, word2, error;
};
constexpr SetLayout kPcSet{5100, 5101, 5102, 5104, 5106, 5200, 5206, 5207};
constexpr SetLayout kDipSet{5120, 5121, 5122, 5124, 5126, 5220, 5226, 5227};

// Words 5106 / 5206 and their DIP twins start at 250, as a new record has them.
constexpr uint16_t kDeliveredWord = 250;

void WriteSet(RegisterImage& image, const SetLayout& at, const ParameterSet& set,
              const Model& model) {
  image.Set(at.sensor, set.sensor.value_or(model.defaultSensor));
  image.Set(at.connection, set.connection.value_or(model.defaultConnection));
  image.SetFloat(at.start, set.start.value_or(0.0f));
  image.SetFloat(at.end, set.end.value_or(100.0f));
  image.Set(at.word1, kDeliveredWord);
  image.Set(at.outputWord,
            static_cast<uint16_t>((set.characteristic.value_or(0) << 8) | set.output.value_or(0)));
  image.Set(at.word2, kDeliveredWord);
  image.Set(at.error, set.error.value_or(0));
}

class Kr713x0 final : public ModelBehaviour {
 public:
  void Configure(RegisterImage& image, const SimOptions& options,
                 const Model& model) const override {
    WriteSet(image, kPcSet, options.pc, model);
    WriteSet(image, kDipSet, options.dip, model);
    image.SetText(5150, options.tag, 16);
  }

  ActiveSet Active(const RegisterImage& image, bool pcMode) const override {
    const SetLayout& at = pcMode ? kPcSet : kDipSet;
    ActiveSet a;
    a.start = image.GetFloat(at.start);
    a.end = image.GetFloat(at.end);
    a.output = image.Low(at.outputWord);
    a.characteristic = image.High(at.outputWord) & 1;
    // These devices know two levels: 0 = high (the output table's "other"), 1 = low.
    a.error = image.Low(at.error) & 1;
    return a;
  }
};

}  // namespace

std::span<const RegisterBlock> Kr713x0Registers() { return kRegisters; }

const ModelBehaviour& Kr713x0Behaviour() {
  static const Kr713x0 behaviour;
  return behaviour;
}

}  // namespace sim
