#include "PresenceSteps.h"

#include "ProgramState.h"
#include "RegisterHelpers.h"

namespace {
// The first bytes of an answer; what the device did not send reads as 0.
struct TAnswer {
  std::array<uint8_t, 8> b{};
  TAnswer(const uint8_t* frame, int length) {
    for (int i = 0; i < static_cast<int>(b.size()) && i < length; ++i)
      b[static_cast<size_t>(i)] = frame[i];
  }
};

void TakeCode(TDeviceIdent& id, const TAnswer& a) {
  id.CodeLo = a.b[4];
  id.CodeHi = a.b[3];
  id.ExtHi = a.b[5];
  id.ExtLo = a.b[6];
  id.Firmware = 0;
  id.PcMode = 1;
}
void TakeFirmware(TDeviceIdent& id, const TAnswer& a) {
  id.Firmware = static_cast<uint16_t>(a.b[3] * 256 + a.b[4]);
}
void TakeNothing(TDeviceIdent&, const TAnswer&) {}
void TakePcMode(TDeviceIdent& id, const TAnswer& a) {
  if (!(a.b[1] & 0x80)) id.PcMode = a.b[4];
}

TPresenceRequest Read(uint16_t reg, uint16_t count) { return {3, ReadRegistersData(reg, count)}; }
TPresenceRequest Write(uint16_t reg, uint16_t value) { return {6, WriteRegisterData(reg, value)}; }

struct TPresenceStep {
  int32_t Step;
  void (*Take)(TDeviceIdent&, const TAnswer&);
  std::optional<TPresenceRequest> Next;
  int32_t NextStep;
};

// clang-format off
const std::array<TPresenceStep, 4>& Steps() {
  static const std::array<TPresenceStep, 4> steps{{
    // step  takes from the answer   next request             next step
    {1,      TakeCode,               Read(3028, 1),           2},
    {2,      TakeFirmware,           Write(5001, 0xFFFF),     3},
    {3,      TakeNothing,            Read(22, 1),             4},
    {4,      TakePcMode,             std::nullopt,            0},
  }};
  return steps;
}
// clang-format on
}  // namespace

TPresenceRequest PresenceFirstRequest() { return Read(3000, 2); }

std::optional<TPresenceRequest> PresenceAnswer(const uint8_t* frame, uint32_t /*flags*/,
                                               int length) {
  TProgramState& s = State();
  for (const TPresenceStep& step : Steps()) {
    if (step.Step != s.ComStep) continue;
    step.Take(s.DeviceIdent, TAnswer(frame, length));
    s.ComStep = step.NextStep;
    return step.Next;
  }
  s.ComStep = 0;
  return std::nullopt;
}
