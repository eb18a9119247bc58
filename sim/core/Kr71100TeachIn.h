#pragma once
// The KR71100's teach-in ("drag pointer") for the sensors without a fixed
// scale (codes 5 to 8: resistance, the two millivolt ranges, potentiometer).
// Register 1100 takes the commands:
//
//   1  start: both end points follow the live input, one keeps its smallest
//      and the other its largest value since the start
//   3  manual: stop following; each 3 takes the present input as the next end
//      point, first 6024, then 6026, then 6024 again ...
//   2  keep: the two end points become the PC set's range start (the smaller,
//      5102) and end (the larger, 5104)
//   0  leave teach-in (always taken, also when it was never started)
//
// Registers 6024-6025 and 6026-6027 hold the two end points (singles, in the
// sensor's unit). Commands 1, 2 and 3 are refused with exception 4 (slave
// device failure) outside PC mode, for any other sensor, and 2 and 3 also
// before a start; any other value gets exception 3 (illegal data value).

#include <cstdint>
#include <memory>
#include <span>

#include "DeviceFeature.h"

namespace sim {

inline constexpr uint16_t kTeachInCommandRegister = 1100;
inline constexpr uint16_t kTeachInFirstPoint = 6024;
inline constexpr uint16_t kTeachInSecondPoint = 6026;
inline constexpr uint16_t kTeachInLeave = 0;
inline constexpr uint16_t kTeachInStart = 1;
inline constexpr uint16_t kTeachInKeep = 2;
inline constexpr uint16_t kTeachInTake = 3;
inline constexpr uint8_t kTeachInRefused = 4;

class Kr71100TeachIn final : public DeviceFeature {
 public:
  enum class Phase { Off, Following, Manual, Kept };

  // Adds the command register and the end points to `image`.
  explicit Kr71100TeachIn(RegisterImage& image);

  uint8_t CheckWrite(const RegisterImage& image, bool pcMode, uint16_t first,
                     std::span<const uint16_t> values) const override;
  void Written(RegisterImage& image, uint16_t first, std::span<const uint16_t> values) override;
  void Updated(RegisterImage& image) override;

  Phase phase() const { return phase_; }

 private:
  Phase phase_ = Phase::Off;
  // Set by a command, carried out with the live value the next
  // recomputation gives (a write is followed by one at once).
  bool startWanted_ = false;
  bool takeWanted_ = false;
  bool nextIsSecond_ = false;  // manual mode: which end point the next 3 sets
};

std::unique_ptr<DeviceFeature> NewKr71100TeachIn(RegisterImage& image);

}  // namespace sim
