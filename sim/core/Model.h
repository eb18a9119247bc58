#pragma once
// A simulated model is one row of the model table (identity, register map,
// defaults) plus a behaviour object for what differs between families: how
// the start-up configuration lands in registers and which registers the
// output follows.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <string_view>

#include "DeviceFeature.h"
#include "Options.h"
#include "RegisterImage.h"

namespace sim {

struct Model;

// The configuration the device works with at the moment.
struct ActiveSet {
  float start = 0.0f;
  float end = 100.0f;
  uint8_t output = 0;
  uint8_t characteristic = 0;  // 0 rising, 1 falling
  uint8_t error = 0;           // error mode as the output table knows it
  // The adjustable output's range (V or mA) when the output is one of those.
  std::optional<std::pair<float, float>> adjustable;
  // A cold-junction temperature the configuration fixes (manual compensation).
  std::optional<float> cold;
  // Status bits for a configuration the device cannot measure with.
  uint16_t faults = 0;
};

class ModelBehaviour {
 public:
  virtual ~ModelBehaviour() = default;
  // Writes the start-up configuration (parameter sets, tag) into the image.
  virtual void Configure(RegisterImage& image, const SimOptions& options,
                         const Model& model) const = 0;
  // The set that drives the output: the PC-mode set or the DIP-switch set.
  virtual ActiveSet Active(const RegisterImage& image, bool pcMode) const = 0;
  // Exception code for a write whose values the model cannot hold, else 0.
  // `image` is the image before the write; nothing is written on refusal.
  virtual uint8_t CheckWrite(const RegisterImage& image, uint16_t first,
                             std::span<const uint16_t> values) const {
    (void)image;
    (void)first;
    (void)values;
    return 0;
  }
  // State of its own the model keeps for each simulated device beyond its
  // registers (it may add registers to `image`); none by default.
  virtual std::unique_ptr<DeviceFeature> NewFeature(RegisterImage& image) const {
    (void)image;
    return nullptr;
  }
};

struct Model {
  std::string_view name;
  uint8_t codeLo;
  uint8_t codeHi;
  std::span<const RegisterBlock> registers;
  uint8_t defaultSensor;
  uint8_t defaultConnection;
  uint16_t firmware;
  uint16_t word3029;
  const ModelBehaviour& behaviour;

  // Register 3000 as the device reports it: CodeHi in the high byte.
  uint16_t Code() const { return static_cast<uint16_t>((codeHi << 8) | codeLo); }
};

std::span<const Model> AllModels();
// Case-insensitive; nullptr for an unknown name.
const Model* FindModel(std::string_view name);

}  // namespace sim
