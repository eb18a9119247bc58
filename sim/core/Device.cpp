#include "Device.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "OutputSignals.h"

namespace sim {

Device::Device(const Model& model, const SimOptions& options, double now)
    : model_(model), image_(model.registers), pcMode_(options.pcMode), modeSince_(now) {
  image_.Set(3000, options.code.value_or(model.Code()));
  image_.Set(3001, options.ext);
  image_.SetU32(3002, options.serial);
  image_.SetText(3004, options.deviceText.value_or(std::string(model.name)), 16);
  image_.Set(3028, options.firmware.value_or(model.firmware));
  image_.Set(3029, options.word3029.value_or(model.word3029));
  image_.SetU32(20, options.info20);
  image_.Set(22, options.pcMode ? 1 : 0);
  if (!options.modeRegister) image_.Remove(22);
  model.behaviour.Configure(image_, options, model);
  feature_ = model.behaviour.NewFeature(image_);
  if (options.universal.Any() && !image_.Has(5107)) {
    startupError_ = "the " + std::string(model.name) +
                    " has no cold-junction, line-resistance, adjustable-output or "
                    "characteristic registers";
  }
  for (const auto& [reg, value] : options.presets) {
    if (!image_.Has(reg)) {
      startupError_ =
          "--set: the " + std::string(model.name) + " has no register " + std::to_string(reg);
      break;
    }
    image_.Set(reg, value);
  }
  SetLive(options.status, options.primary, options.cold);
  SetForcedExceptions(options.faults.exceptions);
  SetIgnoredWrites(options.faults.ignoredWrites);
  Update(now);
}

void Device::SetLive(uint16_t status, std::optional<float> primary, std::optional<float> cold) {
  status_ = status;
  primary_ = primary;
  cold_ = cold;
}

void Device::SetForcedExceptions(const std::map<uint16_t, uint8_t>& exceptions) {
  forced_ = exceptions;
}

uint8_t Device::ForcedException(uint16_t first, uint16_t count) const {
  auto it = forced_.lower_bound(first);
  if (it != forced_.end() && uint32_t{it->first} < uint32_t{first} + count) return it->second;
  return 0;
}

uint8_t Device::CheckValue(uint16_t reg, uint16_t value) {
  switch (reg) {
    case 1000:
      return value == kSimOff || value == kSimOutput || value == kSimInput || value == kSimRamp
                 ? 0
                 : kIllegalValue;
    case 5001:  // the identification handshake sends exactly this
      return value == 0xFFFF ? 0 : kIllegalValue;
    case 8212:  // the only command the configuration program sends
      return value == 0x0043 ? 0 : kIllegalValue;
    default:
      return 0;
  }
}

uint8_t Device::Read(uint16_t first, uint16_t count, double now, std::vector<uint16_t>& values) {
  if (uint8_t forced = ForcedException(first, count)) return forced;
  values.clear();
  for (uint32_t r = first; r < uint32_t{first} + count; ++r) {
    if (r > 0xFFFF || !image_.Readable(static_cast<uint16_t>(r))) return kIllegalAddress;
  }
  Update(now);
  for (uint32_t r = first; r < uint32_t{first} + count; ++r) {
    values.push_back(image_.Get(static_cast<uint16_t>(r)));
  }
  return 0;
}

uint8_t Device::Write(uint16_t first, std::span<const uint16_t> values, double now) {
  const auto count = static_cast<uint16_t>(values.size());
  if (uint8_t forced = ForcedException(first, count)) return forced;
  for (size_t i = 0; i < values.size(); ++i) {
    const uint32_t r = uint32_t{first} + i;
    if (r > 0xFFFF || !image_.Writable(static_cast<uint16_t>(r))) return kIllegalAddress;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    if (uint8_t e = CheckValue(static_cast<uint16_t>(first + i), values[i])) return e;
  }
  if (uint8_t e = model_.behaviour.CheckWrite(image_, first, values)) return e;
  if (feature_) {
    if (uint8_t e = feature_->CheckWrite(image_, pcMode_, first, values)) return e;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    const auto reg = static_cast<uint16_t>(first + i);
    if (ignored_.count(reg)) continue;
    image_.Set(reg, values[i]);
    if (reg == 1000) modeSince_ = now;
    if (reg == 8212) ++saves_;
    if (reg == kSetEnableRegister && sensorSets_) sensorSets_->SetEnableRegister(values[i]);
  }
  ReportHeldSet();
  if (feature_) feature_->Written(image_, first, values);
  Update(now);
  return 0;
}

void Device::PlugSensorSetMemory() {
  image_.Add(kSetEnableRegister, Access::kWrite);
  sensorSets_.emplace();
  ReportHeldSet();
}

void Device::ReportHeldSet() {
  if (!sensorSets_) return;
  image_.Set(kSetReportRegister,
             static_cast<uint16_t>(sensorSets_->HeldSet() << 8 | image_.Low(kSetReportRegister)));
}

double Device::RampPercent(double now) const {
  const double period = 2 * (kRampRiseSeconds + kRampHoldSeconds);
  const double t = std::fmod(std::max(0.0, now - modeSince_), period);
  if (t < kRampRiseSeconds) return 100.0 * t / kRampRiseSeconds;
  if (t < kRampRiseSeconds + kRampHoldSeconds) return 100.0;
  if (t < 2 * kRampRiseSeconds + kRampHoldSeconds) {
    return 100.0 * (1.0 - (t - kRampRiseSeconds - kRampHoldSeconds) / kRampRiseSeconds);
  }
  return 0.0;
}

void Device::Update(double now) {
  const ActiveSet set = model_.behaviour.Active(image_, pcMode_);
  const double lo = std::min(set.start, set.end);
  const double hi = std::max(set.start, set.end);
  const uint16_t mode = image_.Get(1000);
  constexpr double kTwoPi = 2 * std::numbers::pi;

  // Without simulation the primary value wanders slowly (one period a minute)
  // through the middle 80 % of the range, so a diagnosis shows it moving.
  double primary;
  if (mode == kSimInput) {
    primary = image_.GetFloat(1001);
  } else if (primary_) {
    primary = *primary_;
  } else {
    primary = set.start + (set.end - set.start) * (0.5 + 0.4 * std::sin(kTwoPi * now / 60.0));
  }
  const double cold = cold_       ? *cold_
                      : set.cold ? *set.cold
                                 : 23.0 + 0.5 * std::sin(kTwoPi * now / 90.0);

  uint16_t status = status_ | set.faults;
  if (!std::isfinite(primary) || primary < lo || primary > hi) status |= kStatusOutOfRange;

  double percent;
  if (status & kStatusErrorOutput) {
    percent = set.adjustable ? AdjustableErrorPercent(set.output, set.error, set.adjustable->first,
                                                      set.adjustable->second)
                             : ErrorPercent(set.output, set.error);
  } else if (mode == kSimOutput) {
    percent = image_.GetFloat(1003);
  } else if (mode == kSimRamp) {
    percent = RampPercent(now);
  } else if (!std::isfinite(primary) || set.end == set.start) {
    percent = 0.0;
  } else {
    // The output stops at the ends of its span.
    percent = std::clamp((primary - set.start) / (set.end - set.start) * 100.0, 0.0, 100.0);
    if (set.characteristic == 1) percent = 100.0 - percent;
  }

  image_.SetFloat(0, static_cast<float>(primary));
  image_.SetFloat(2, static_cast<float>(cold));
  image_.SetFloat(12, static_cast<float>(percent));
  image_.Set(17, status);
  if (feature_) feature_->Updated(image_);
}

}  // namespace sim
