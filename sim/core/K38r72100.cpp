#include "K38r72100.h"

#include <array>
#include <cmath>
#include <cstring>

#include "Device.h"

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
  {5100, 1,  RW, "sensor code (low byte); high byte: the sensor set held"},
  {5101, 1,  RW, "connection / compensation code (low byte)"},
  {5102, 2,  RW, "range start (single, °C, Ohm, mV or %)"},
  {5104, 2,  RW, "range end (single)"},
  {5106, 1,  R,  "word 5106"},
  {5107, 2,  RW, "manual cold-junction temperature (single, °C)"},
  {5109, 2,  RW, "2-wire line resistance (single, Ohm)"},
  {5150, 8,  RW, "measuring-point tag, 16 characters; refused until write-enabled"},
  {5200, 1,  RW, "characteristic (high byte), output (low byte)"},
  {5206, 1,  R,  "word 5206"},
  {5207, 1,  RW, "behaviour on error (low byte)"},
  {5500, 1,  W,  "write-enable key"},
  {8000, 1,  W,  "write-enable: unlock, then confirm"},
  {8212, 1,  W,  "command: 0x0043 ends a save"},
  {kWriteEnableModeRegister, 1, R, "simulator only: write-enable mode (0 cycle, 1 open, 2 refusing)"},
};

// Sensor codes with their limits and minimum span (mV, %, Ohm or °C).
struct Sensor {
  uint8_t code;
  float min, max, span;
};
constexpr Sensor kSensors[] = {
  {0, -200, 850, 50},  {11, -200, 850, 50}, {12, -200, 850, 50}, {1, -200, 850, 50},
  {2, -50, 180, 50},   {13, -50, 180, 50},  {14, -50, 180, 50},  {15, -50, 180, 50},
  {16, 250, 1820, 100}, {17, 0, 2315, 100}, {18, 0, 2315, 100},  {19, -270, 1000, 50},
  {3, -210, 1200, 50}, {4, -270, 1372, 50}, {20, -200, 900, 50}, {21, -270, 1300, 50},
  {22, -50, 1768, 50}, {23, -50, 1768, 50}, {24, -270, 400, 50}, {25, -270, 600, 50},
  {8, 0, 100, 10},     {48, 0, 5000, 100},  {9, -125, 125, 5},   {10, -1000, 1000, 50},
  {26, -50, 150, 50},  {27, -50, 150, 50},  {28, -50, 150, 50},  {29, -55, 150, 50},
  {30, -55, 150, 50},  {31, -55, 150, 50},  {32, -55, 175, 50},  {33, -55, 175, 50},
  {34, -55, 175, 50},  {35, -55, 175, 50},  {36, -55, 175, 50},  {37, -40, 300, 50},
  {38, -40, 300, 50},  {39, -40, 300, 50},  {40, -50, 150, 50},  {41, -50, 150, 50},
  {42, -50, 150, 50},  {43, -55, 150, 50},  {44, -55, 150, 50},  {45, -55, 150, 50},
  {46, -55, 150, 50},  {47, -55, 150, 50},
};
// clang-format on

constexpr uint16_t kDeliveredWord = 250;
constexpr uint16_t kStatusUnknownSensor = 0x0080;
constexpr uint16_t kStatusRangeOutside = 0x0200;
constexpr uint16_t kStatusSpanTooSmall = 0x0400;
constexpr uint8_t kThermocoupleManual = 3;

const Sensor* FindSensor(uint8_t code) {
  for (const Sensor& s : kSensors)
    if (s.code == code) return &s;
  return nullptr;
}

bool IsThermocouple(uint8_t code) { return (code >= 16 && code <= 25) || code == 3 || code == 4; }

class K38r72100 final : public ModelBehaviour {
 public:
  void Configure(RegisterImage& image, const SimOptions& options,
                 const Model& model) const override {
    const ParameterSet& pc = options.pc;
    image.Set(5100, pc.sensor.value_or(model.defaultSensor));
    image.Set(5101, pc.connection.value_or(model.defaultConnection));
    image.SetFloat(5102, pc.start.value_or(0.0f));
    image.SetFloat(5104, pc.end.value_or(100.0f));
    image.Set(5106, kDeliveredWord);
    image.SetFloat(5107, options.universal.manTemp.value_or(0.0f));
    image.SetFloat(5109, options.universal.ofs2Wire.value_or(0.0f));
    image.Set(5200,
              static_cast<uint16_t>((pc.characteristic.value_or(0) << 8) | pc.output.value_or(0)));
    image.Set(5206, kDeliveredWord);
    image.Set(5207, pc.error.value_or(0));
    image.SetText(5150, options.tag, 16);
    image.Set(kWriteEnableModeRegister, static_cast<uint16_t>(options.writeEnable));
    if (options.writeEnable == WriteEnableMode::kOpen) {
      image.Set(kWriteEnableRegister, kWriteEnableConfirm);
      image.Set(kWriteEnableKeyRegister, kWriteEnableKey);
    }
  }

  ActiveSet Active(const RegisterImage& image, bool pcMode) const override {
    (void)pcMode;  // the device has no DIP switches: the PC set always works
    ActiveSet a;
    a.start = image.GetFloat(5102);
    a.end = image.GetFloat(5104);
    a.output = image.Low(5200) & 0x0F;
    a.characteristic = image.High(5200) & 1;
    a.error = image.Low(5207) & 1;
    const uint8_t code = image.Low(5100);
    const Sensor* s = FindSensor(code);
    if (s == nullptr) {
      a.faults |= kStatusUnknownSensor;
      return a;
    }
    if (IsThermocouple(code) && image.Low(5101) == kThermocoupleManual)
      a.cold = image.GetFloat(5107);
    if (a.start < s->min || a.end > s->max) a.faults |= kStatusRangeOutside;
    if (!(a.end - a.start >= s->span)) a.faults |= kStatusSpanTooSmall;
    return a;
  }

  uint8_t CheckWrite(const RegisterImage& image, uint16_t first,
                     std::span<const uint16_t> values) const override {
    const uint32_t last = uint32_t{first} + values.size();  // one past
    auto touched = [&](uint16_t reg, int count = 1) {
      return reg < last && first < uint32_t{reg} + count;
    };
    auto value = [&](uint16_t reg) { return values[reg - first]; };
    const auto mode = static_cast<WriteEnableMode>(image.Get(kWriteEnableModeRegister));

    // The cycle is a sequence: the key only after the unlock, the
    // confirmation only after the key. Its state lives in the two registers.
    if (touched(kWriteEnableRegister)) {
      const uint16_t v = value(kWriteEnableRegister);
      if (v == kWriteEnableUnlock) return 0;
      if (v != kWriteEnableConfirm) return kIllegalValue;
      const bool keyed = image.Get(kWriteEnableRegister) == kWriteEnableUnlock &&
                         image.Get(kWriteEnableKeyRegister) == kWriteEnableKey;
      return keyed ? 0 : kIllegalValue;
    }
    if (touched(kWriteEnableKeyRegister)) {
      if (value(kWriteEnableKeyRegister) != kWriteEnableKey) return kIllegalValue;
      return image.Get(kWriteEnableRegister) == kWriteEnableUnlock ? 0 : kIllegalValue;
    }
    if (touched(5150, 8)) {
      const bool enabled = image.Get(kWriteEnableRegister) == kWriteEnableConfirm &&
                           image.Get(kWriteEnableKeyRegister) == kWriteEnableKey;
      if (mode == WriteEnableMode::kRefusing || !enabled) return kWriteProtected;
    }
    if (touched(5100) && FindSensor(static_cast<uint8_t>(value(5100) & 0xFF)) == nullptr)
      return kIllegalValue;
    if (touched(5101) && (value(5101) & 0xFF) > 3) return kIllegalValue;
    if (touched(5200) && ((value(5200) >> 8) > 1 || (value(5200) & 0xFF) > 7)) return kIllegalValue;
    if (touched(5207) && value(5207) > 1) return kIllegalValue;
    RegisterImage after = image;
    for (size_t i = 0; i < values.size(); ++i)
      after.Set(static_cast<uint16_t>(first + i), values[i]);
    for (uint16_t reg : {5102, 5104, 5107, 5109})
      if (touched(reg, 2) && !std::isfinite(after.GetFloat(reg))) return kIllegalValue;
    return 0;
  }
};

}  // namespace

std::span<const RegisterBlock> K38r72100Registers() { return kRegisters; }

const ModelBehaviour& K38r72100Behaviour() {
  static const K38r72100 behaviour;
  return behaviour;
}

bool HasSensorSetMemory(const Model& model) { return model.name == "K38R72100"; }

bool PreloadSensorSet(Device& device, int set) {
  SensorSetMemory* memory = device.sensorSets();
  if (memory == nullptr || set < 1 || set > 3) return false;
  // Through the memory's own functions, as a download would: open, prepare,
  // the header block, then the close through register 8001, which checks the
  // image and makes 5100 report the set.
  memory->SetEnableRegister(kSetDownloadEnable);
  const uint8_t prepare[] = {kFnPrepareSetMemory, 0x30, 0x08};
  memory->Answer(prepare);
  std::array<uint8_t, 5 + 8> block = {
      kFnWriteSetBlock, 0x08, 0x60, 0x00, 8, 'T', 'A', 'B', 0, static_cast<uint8_t>(set), 0, 0, 0};
  memory->Answer(block);
  const uint16_t close = 0;
  return device.Write(kSetEnableRegister, std::span<const uint16_t>(&close, 1), 0.0) == 0 &&
         memory->HeldSet() == set;
}

}  // namespace sim
