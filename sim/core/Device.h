#pragma once
// One simulated transmitter: its register image, the rules for reading and
// writing it, and the live values (primary value, cold junction, output,
// status) that follow the configuration and the simulation registers.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "Model.h"
#include "Options.h"
#include "RegisterImage.h"
#include "SensorSetMemory.h"

namespace sim {

// Modbus exception codes the device answers with.
inline constexpr uint8_t kIllegalFunction = 1;
inline constexpr uint8_t kIllegalAddress = 2;
inline constexpr uint8_t kIllegalValue = 3;

// Simulation modes in register 1000.
inline constexpr uint16_t kSimOff = 0;
inline constexpr uint16_t kSimOutput = 1;
inline constexpr uint16_t kSimInput = 2;
inline constexpr uint16_t kSimRamp = 4;

// Status bits in register 17 that the device sets by itself or acts on.
inline constexpr uint16_t kStatusOutOfRange = 0x8000;
inline constexpr uint16_t kStatusErrorOutput = 0x4000;

// The commissioning ramp of mode 4: up from 0 % to 100 % in 10 s, 5 s at the
// top, down in 10 s, 5 s at the bottom, and again.
inline constexpr double kRampRiseSeconds = 10.0;
inline constexpr double kRampHoldSeconds = 5.0;

class Device {
 public:
  // `now` is the time in seconds on the caller's clock; live values move with it.
  Device(const Model& model, const SimOptions& options, double now = 0.0);

  // Non-empty when the options name registers the model does not have.
  const std::string& StartupError() const { return startupError_; }

  // Reads `count` registers from `first`. Returns 0 and fills `values`, or the
  // exception code (forced exception, missing or write-only register).
  uint8_t Read(uint16_t first, uint16_t count, double now, std::vector<uint16_t>& values);
  // Writes all values or none. Returns 0 or the exception code (forced
  // exception, missing or read-only register, a value the register refuses).
  uint8_t Write(uint16_t first, std::span<const uint16_t> values, double now);

  // Recomputes the live registers for time `now`.
  void Update(double now);

  // Values the simulator's options or control file set while running.
  void SetLive(uint16_t status, std::optional<float> primary, std::optional<float> cold);
  void SetForcedExceptions(const std::map<uint16_t, uint8_t>& exceptions);
  // Writes to these registers are answered as taken but leave the values.
  void SetIgnoredWrites(const std::set<uint16_t>& registers) { ignored_ = registers; }

  const Model& model() const { return model_; }
  const RegisterImage& image() const { return image_; }
  float Primary() const { return image_.GetFloat(0); }
  float Cold() const { return image_.GetFloat(2); }
  float OutputPercent() const { return image_.GetFloat(12); }
  uint16_t Status() const { return image_.Get(17); }
  uint16_t SimulationMode() const { return image_.Get(1000); }
  // How often the save command (0x0043 to register 8212) arrived.
  int Saves() const { return saves_; }

  // Gives the device the sensor-set memory of the universal transmitter and
  // its enable register 8001; the held set shows in the high byte of 5100
  // where the model has that register. Without the memory functions 0x65 and
  // 0x66 are illegal functions.
  void PlugSensorSetMemory();
  SensorSetMemory* sensorSets() { return sensorSets_ ? &*sensorSets_ : nullptr; }
  const SensorSetMemory* sensorSets() const { return sensorSets_ ? &*sensorSets_ : nullptr; }

  // The model's own per-device state (the KR71100's teach-in), or nullptr.
  DeviceFeature* feature() { return feature_.get(); }

 private:
  uint8_t ForcedException(uint16_t first, uint16_t count) const;
  static uint8_t CheckValue(uint16_t reg, uint16_t value);
  double RampPercent(double now) const;
  // The high byte of 5100 always names the set the memory holds.
  void ReportHeldSet();

  const Model& model_;
  RegisterImage image_;
  bool pcMode_;
  uint16_t status_ = 0;
  std::optional<float> primary_;
  std::optional<float> cold_;
  std::map<uint16_t, uint8_t> forced_;
  std::set<uint16_t> ignored_;
  double modeSince_ = 0.0;
  int saves_ = 0;
  std::optional<SensorSetMemory> sensorSets_;
  std::unique_ptr<DeviceFeature> feature_;
  std::string startupError_;
};

}  // namespace sim
