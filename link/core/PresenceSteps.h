#pragma once
// The identification sequence of the presence check as a table: which
// answer each step takes into State().DeviceIdent and which request follows.
// Four transactions: device code and extension (3000-3001), firmware (3028),
// the write of 0xFFFF into 5001 that the firmware expects during
// identification, and the operating mode (22).
//
// Plain logic over State(); the window part (link/ui/PresenceCheck.h) sends
// the requests and waits.

#include <array>
#include <cstdint>
#include <optional>

struct TPresenceRequest {
  uint8_t Function = 0;
  std::array<uint8_t, 4> Data{};
  bool operator==(const TPresenceRequest&) const = default;
};

// The request that starts the sequence (function 3, register 3000, two
// registers) and the step code that belongs to its answer.
TPresenceRequest PresenceFirstRequest();
inline constexpr int32_t kPresenceFirstStep = 1;
// The whole sequence must be answered within this time.
inline constexpr int kPresenceGuardMs = 3000;

// Handles the answer (frame, flags, length as from the master) to the step in
// State().ComStep: stores what that step takes, sets ComStep to the next step
// and returns the request to send next; after the last step (or for an
// unknown step) sets ComStep to 0 and returns nothing. Steps 1 to 3 take the
// answer as it comes; step 4 keeps PcMode when the device answers with an
// exception (a device without register 22). Bytes beyond `length` read as 0.
std::optional<TPresenceRequest> PresenceAnswer(const uint8_t* frame, uint32_t flags, int length);
