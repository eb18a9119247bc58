#include "Kr71100TeachIn.h"

#include <algorithm>
#include <optional>

#include "Device.h"

namespace sim {
namespace {

constexpr uint16_t kSensorRegister = 5100;  // PC set: sensor code in the low byte
constexpr uint16_t kRangeStart = 5102;
constexpr uint16_t kRangeEnd = 5104;

bool SensorHasTeachIn(uint8_t code) { return code >= 5 && code <= 8; }

// The value a write puts into the command register, if it touches it.
std::optional<uint16_t> CommandOf(uint16_t first, std::span<const uint16_t> values) {
  if (kTeachInCommandRegister < first || kTeachInCommandRegister >= uint32_t{first} + values.size())
    return std::nullopt;
  return values[kTeachInCommandRegister - first];
}

}  // namespace

Kr71100TeachIn::Kr71100TeachIn(RegisterImage& image) {
  image.Add(kTeachInCommandRegister, Access::kWrite);
  for (uint16_t r = kTeachInFirstPoint; r < kTeachInFirstPoint + 4; ++r)
    image.Add(r, Access::kRead);
}

uint8_t Kr71100TeachIn::CheckWrite(const RegisterImage& image, bool pcMode, uint16_t first,
                                   std::span<const uint16_t> values) const {
  const auto command = CommandOf(first, values);
  if (!command) return 0;
  switch (*command) {
    case kTeachInLeave:
      return 0;
    case kTeachInStart:
    case kTeachInKeep:
    case kTeachInTake:
      break;
    default:
      return kIllegalValue;
  }
  if (!pcMode || !SensorHasTeachIn(image.Low(kSensorRegister))) return kTeachInRefused;
  if (*command != kTeachInStart && phase_ != Phase::Following && phase_ != Phase::Manual)
    return kTeachInRefused;
  return 0;
}

void Kr71100TeachIn::Written(RegisterImage& image, uint16_t first,
                             std::span<const uint16_t> values) {
  const auto command = CommandOf(first, values);
  if (!command) return;
  switch (*command) {
    case kTeachInStart:
      phase_ = Phase::Following;
      startWanted_ = true;
      takeWanted_ = false;
      nextIsSecond_ = false;
      break;
    case kTeachInTake:
      phase_ = Phase::Manual;
      takeWanted_ = true;
      break;
    case kTeachInKeep: {
      const float a = image.GetFloat(kTeachInFirstPoint);
      const float b = image.GetFloat(kTeachInSecondPoint);
      image.SetFloat(kRangeStart, std::min(a, b));
      image.SetFloat(kRangeEnd, std::max(a, b));
      phase_ = Phase::Kept;
      break;
    }
    default:
      phase_ = Phase::Off;
      startWanted_ = takeWanted_ = false;
      break;
  }
}

void Kr71100TeachIn::Updated(RegisterImage& image) {
  const float live = image.GetFloat(0);
  if (startWanted_) {
    startWanted_ = false;
    image.SetFloat(kTeachInFirstPoint, live);
    image.SetFloat(kTeachInSecondPoint, live);
  }
  if (phase_ == Phase::Following) {
    image.SetFloat(kTeachInFirstPoint, std::min(image.GetFloat(kTeachInFirstPoint), live));
    image.SetFloat(kTeachInSecondPoint, std::max(image.GetFloat(kTeachInSecondPoint), live));
  }
  if (takeWanted_) {
    takeWanted_ = false;
    image.SetFloat(nextIsSecond_ ? kTeachInSecondPoint : kTeachInFirstPoint, live);
    nextIsSecond_ = !nextIsSecond_;
  }
}

std::unique_ptr<DeviceFeature> NewKr71100TeachIn(RegisterImage& image) {
  return std::make_unique<Kr71100TeachIn>(image);
}

}  // namespace sim
