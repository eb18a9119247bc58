#include "Kr71100.h"

#include <cmath>

#include "Device.h"
#include "Kr71100TeachIn.h"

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
  {1001, 2,  RW, "simulated input value (single, in the sensor's unit)"},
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
  {5101, 1,  RW, "PC set: connection / compensation code (low byte)"},
  {5102, 2,  RW, "PC set: range start (single, °C, Ohm, mV or %)"},
  {5104, 2,  RW, "PC set: range end (single)"},
  {5106, 1,  R,  "PC set: word 5106"},
  {5107, 2,  RW, "PC set: manual cold-junction temperature (single, °C)"},
  {5109, 2,  RW, "PC set: 2-wire line resistance (single, Ohm)"},
  {5120, 1,  R,  "DIP set: sensor code"},
  {5121, 1,  R,  "DIP set: connection code"},
  {5122, 2,  R,  "DIP set: range start"},
  {5124, 2,  R,  "DIP set: range end"},
  {5126, 1,  R,  "DIP set: word 5126"},
  {5127, 1,  R,  "DIP set: reserved, 0"},
  {5150, 8,  RW, "measuring-point tag, 16 characters"},
  {5200, 1,  RW, "PC set: characteristic (high byte), output (low byte)"},
  {5201, 2,  RW, "PC set: adjustable output begin (single; firmware 0x0200 on)"},
  {5203, 2,  RW, "PC set: adjustable output end (single; firmware 0x0200 on)"},
  {5205, 1,  R,  "PC set: reserved, 0"},
  {5206, 1,  R,  "PC set: word 5206"},
  {5207, 1,  RW, "PC set: behaviour on error (low byte)"},
  {5220, 1,  R,  "DIP set: characteristic, output"},
  {5221, 2,  R,  "DIP set: adjustable output begin (firmware 0x0200 on)"},
  {5223, 2,  R,  "DIP set: adjustable output end (firmware 0x0200 on)"},
  {5225, 1,  R,  "DIP set: reserved, 0"},
  {5226, 1,  R,  "DIP set: word 5226"},
  {5227, 1,  R,  "DIP set: behaviour on error"},
  {5300, 79, RW, "editable characteristic: text, range, input, markers, 21 points"},
  {8212, 1,  W,  "command: 0x0043 ends a save"},
};

enum class Input : uint8_t { Rtd, Thermocouple, Ohm, Millivolt, Potentiometer, Characteristic };

// What the device knows about each sensor code: its input, limits and the
// minimum span before and from firmware 0x0200.
struct Sensor {
  uint8_t code;
  Input input;
  float min, max;
  float spanOlder, spanNewer;
};
constexpr Sensor kSensors[] = {
  {0,  Input::Rtd, -200, 850, 50, 10},   {9,  Input::Rtd, -200, 850, 50, 10},   // Pt 100, 200
  {10, Input::Rtd, -200, 850, 50, 10},   {1,  Input::Rtd, -200, 850, 50, 10},   // Pt 500, 1000
  {2,  Input::Rtd, -60, 250, 50, 10},    {11, Input::Rtd, -60, 250, 50, 10},    // Ni 100, 200
  {12, Input::Rtd, -60, 250, 50, 10},    {13, Input::Rtd, -60, 250, 50, 10},    // Ni 500, 1000
  {14, Input::Thermocouple, 250, 1820, 100, 100},                               // B
  {15, Input::Thermocouple, 0, 2315, 100, 100},                                 // C
  {16, Input::Thermocouple, 0, 2315, 100, 100},                                 // D
  {17, Input::Thermocouple, -270, 1000, 50, 50},                                // E
  {3,  Input::Thermocouple, -210, 1200, 50, 50},                                // J
  {4,  Input::Thermocouple, -270, 1372, 50, 50},                                // K
  {18, Input::Thermocouple, -200, 900, 50, 50},                                 // L
  {19, Input::Thermocouple, -270, 1300, 50, 50},                                // N
  {20, Input::Thermocouple, -50, 1768, 50, 50},                                 // R
  {21, Input::Thermocouple, -50, 1768, 50, 50},                                 // S
  {22, Input::Thermocouple, -270, 400, 50, 50},                                 // T
  {23, Input::Thermocouple, -270, 600, 50, 50},                                 // U
  {5,  Input::Ohm, 0, 5000, 100, 100},                                          // 0 ... 5 kOhm
  {6,  Input::Millivolt, -100, 100, 5, 5},                                      // ±100 mV
  {7,  Input::Millivolt, -1000, 1000, 50, 50},                                  // ±1000 mV
  {8,  Input::Potentiometer, 0, 100, 10, 10},                                   // %
  {24, Input::Rtd, -50, 150, 50, 25},    {25, Input::Rtd, -50, 150, 50, 25},    // KTY
  {26, Input::Rtd, -50, 150, 50, 25},    {27, Input::Rtd, -50, 150, 50, 25},
  {28, Input::Rtd, -50, 150, 50, 25},    {29, Input::Rtd, -50, 150, 50, 25},
  {30, Input::Characteristic, -1000, 1000, 25, 25},                             // editable
};

// The Pt 100 curve the characteristic block holds when delivered (°C, Ohm).
constexpr std::pair<int16_t, float> kPt100Points[21] = {
  {-200, 18.5f}, {-163, 34.3f}, {-121, 51.7f}, {-74, 70.7f}, {-20, 92.2f}, {41, 115.9f},
  {101, 138.9f}, {162, 161.8f}, {220, 183.2f}, {280, 204.9f}, {340, 226.2f}, {397, 246.1f},
  {453, 265.2f}, {510, 284.3f}, {562, 301.4f}, {620, 320.1f}, {675, 337.5f}, {731, 354.8f},
  {782, 370.3f}, {832, 385.2f}, {850, 390.5f},
};
// clang-format on

// From this firmware on: adjustable outputs, error items 2 and 3, finer spans.
constexpr uint16_t kAdjustableFrom = 0x0200;
constexpr uint16_t kDeliveredWord = 250;

// Status bits of a configuration the device cannot work with (the diagnosis
// lamps "sensor type or connection wrong" 0x0180 and "range wrong" 0x1600).
constexpr uint16_t kStatusUnknownSensor = 0x0080;
constexpr uint16_t kStatusRangeOutside = 0x0200;
constexpr uint16_t kStatusSpanTooSmall = 0x0400;

// Characteristic block: a marker (the number 0 and the single 1.0e37) before
// and after the 21 points; a point holding the marker ends the table early.
constexpr uint16_t kCharText = 5300;
constexpr uint16_t kCharRange = 5308;
constexpr uint16_t kCharInput = 5309;
constexpr uint16_t kCharStartMarker = 5310;
constexpr uint16_t kCharFirstPoint = 5313;
constexpr uint16_t kCharEndMarker = 5376;
constexpr float kMarkerValue = 1.0e37f;

struct SetLayout {
  uint16_t sensor, connection, start, end, word1, outputWord, outBegin, outEnd, word2, error;
};
constexpr SetLayout kPcSet{5100, 5101, 5102, 5104, 5106, 5200, 5201, 5203, 5206, 5207};
constexpr SetLayout kDipSet{5120, 5121, 5122, 5124, 5126, 5220, 5221, 5223, 5226, 5227};

const Sensor* FindSensor(uint8_t code) {
  for (const Sensor& s : kSensors)
    if (s.code == code) return &s;
  return nullptr;
}

bool Newer(const RegisterImage& image) { return image.Get(3028) >= kAdjustableFrom; }

void SetMarker(RegisterImage& image, uint16_t reg) {
  image.Set(reg, 0);
  image.SetFloat(static_cast<uint16_t>(reg + 1), kMarkerValue);
}

void WriteSet(RegisterImage& image, const SetLayout& at, const ParameterSet& set,
              std::pair<float, float> outRange) {
  image.Set(at.sensor, set.sensor.value_or(0));
  image.Set(at.connection, set.connection.value_or(0));
  image.SetFloat(at.start, set.start.value_or(0.0f));
  image.SetFloat(at.end, set.end.value_or(100.0f));
  image.Set(at.word1, kDeliveredWord);
  image.Set(at.outputWord,
            static_cast<uint16_t>((set.characteristic.value_or(0) << 8) | set.output.value_or(0)));
  image.SetFloat(at.outBegin, outRange.first);
  image.SetFloat(at.outEnd, outRange.second);
  image.Set(at.word2, kDeliveredWord);
  image.Set(at.error, set.error.value_or(0));
}

void WriteCharacteristic(RegisterImage& image, const UniversalOptions& u) {
  std::string text = u.sensorText.value_or("Pt100");
  text.resize(16, ' ');
  image.SetText(kCharText, text, 16);
  image.Set(kCharRange, u.charRange.value_or(0));
  image.Set(kCharInput, u.charInput.value_or(0));
  SetMarker(image, kCharStartMarker);
  const int used = u.charCount.value_or(21);
  for (int k = 0; k < 21; ++k) {
    const auto reg = static_cast<uint16_t>(kCharFirstPoint + 3 * k);
    if (k >= used) {
      SetMarker(image, reg);
      continue;
    }
    const auto it = u.charPoints.find(k);
    const auto [temp, value] = it != u.charPoints.end() ? it->second : kPt100Points[k];
    image.Set(reg, static_cast<uint16_t>(temp));
    image.SetFloat(static_cast<uint16_t>(reg + 1), value);
  }
  SetMarker(image, kCharEndMarker);
}

class Kr71100 final : public ModelBehaviour {
 public:
  void Configure(RegisterImage& image, const SimOptions& options,
                 const Model& model) const override {
    (void)model;
    const UniversalOptions& u = options.universal;
    WriteSet(image, kPcSet, options.pc, u.outputRange.value_or(std::make_pair(0.0f, 10.0f)));
    WriteSet(image, kDipSet, options.dip, u.dipOutputRange.value_or(std::make_pair(0.0f, 10.0f)));
    image.SetFloat(5107, u.manTemp.value_or(0.0f));
    image.SetFloat(5109, u.ofs2Wire.value_or(0.0f));
    image.SetText(5150, options.tag, 16);
    WriteCharacteristic(image, u);
    // Devices before 0x0200 have no adjustable output: those registers are
    // not there at all, as on the device.
    if (!Newer(image)) {
      for (uint16_t r = 5201; r <= 5204; ++r) image.Remove(r);
      for (uint16_t r = 5221; r <= 5224; ++r) image.Remove(r);
    }
  }

  ActiveSet Active(const RegisterImage& image, bool pcMode) const override {
    const SetLayout& at = pcMode ? kPcSet : kDipSet;
    ActiveSet a;
    a.start = image.GetFloat(at.start);
    a.end = image.GetFloat(at.end);
    a.output = image.Low(at.outputWord);
    a.characteristic = image.High(at.outputWord) & 1;
    a.error = image.Low(at.error) & 3;
    if ((a.output == 8 || a.output == 9) && image.Has(at.outBegin))
      a.adjustable = std::make_pair(image.GetFloat(at.outBegin), image.GetFloat(at.outEnd));

    const Sensor* s = FindSensor(image.Low(at.sensor));
    if (s == nullptr) {
      a.faults |= kStatusUnknownSensor;
      return a;
    }
    // Manual compensation uses the temperature the PC set holds; the DIP
    // switches have no such value.
    if (pcMode && s->input == Input::Thermocouple && image.Low(at.connection) == 3)
      a.cold = image.GetFloat(5107);
    if (a.start < s->min || a.end > s->max) a.faults |= kStatusRangeOutside;
    const float span = Newer(image) ? s->spanNewer : s->spanOlder;
    if (!(a.end - a.start >= span)) a.faults |= kStatusSpanTooSmall;
    return a;
  }

  uint8_t CheckWrite(const RegisterImage& image, uint16_t first,
                     std::span<const uint16_t> values) const override {
    RegisterImage after = image;
    for (size_t i = 0; i < values.size(); ++i)
      after.Set(static_cast<uint16_t>(first + i), values[i]);
    const uint32_t last = uint32_t{first} + values.size();  // one past
    auto touched = [&](uint16_t reg, int count = 1) {
      return reg < last && first < uint32_t{reg} + count;
    };
    auto finite = [&](uint16_t reg) { return std::isfinite(after.GetFloat(reg)); };

    const bool newer = Newer(image);
    if (touched(5100) && (after.High(5100) != 0 || FindSensor(after.Low(5100)) == nullptr))
      return kIllegalValue;
    if (touched(5101) && after.Get(5101) > 3) return kIllegalValue;
    for (uint16_t reg : {5102, 5104, 5107, 5109, 5201, 5203})
      if (touched(reg, 2) && !finite(reg)) return kIllegalValue;
    if (touched(5200) && (after.High(5200) > 1 || after.Low(5200) > (newer ? 9 : 7)))
      return kIllegalValue;
    if (touched(5207) && after.Get(5207) > (newer ? 3 : 1)) return kIllegalValue;
    if (touched(kCharRange) && after.Get(kCharRange) != 0 && after.Get(kCharRange) != 3)
      return kIllegalValue;
    if (touched(kCharInput) && after.Get(kCharInput) > 1) return kIllegalValue;
    for (int k = 0; k < 21; ++k) {
      const auto value = static_cast<uint16_t>(kCharFirstPoint + 3 * k + 1);
      if (touched(value, 2) && !finite(value)) return kIllegalValue;
    }
    return 0;
  }

  std::unique_ptr<DeviceFeature> NewFeature(RegisterImage& image) const override {
    return NewKr71100TeachIn(image);
  }
};

}  // namespace

std::span<const RegisterBlock> Kr71100Registers() { return kRegisters; }

const ModelBehaviour& Kr71100Behaviour() {
  static const Kr71100 behaviour;
  return behaviour;
}

}  // namespace sim
