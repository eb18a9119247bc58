#pragma once
// Behaviour a simulated model adds to the plain register image that needs a
// memory of its own (the KR71100's drag pointer remembers the smallest and
// largest input since it was started). One object per simulated device, made
// by the model's behaviour; the device calls it around every write and after
// every recomputation of its live values.

#include <cstdint>
#include <span>

#include "RegisterImage.h"

namespace sim {

class DeviceFeature {
 public:
  virtual ~DeviceFeature() = default;
  // Exception code for a write the feature refuses in the device's present
  // state, else 0. `image` is the image before the write; `pcMode` whether
  // the device works on its PC settings.
  virtual uint8_t CheckWrite(const RegisterImage& image, bool pcMode, uint16_t first,
                             std::span<const uint16_t> values) const = 0;
  // A write has landed in `image`.
  virtual void Written(RegisterImage& image, uint16_t first, std::span<const uint16_t> values) = 0;
  // The live values (primary value, ...) in `image` were just recomputed.
  virtual void Updated(RegisterImage& image) = 0;
};

}  // namespace sim
