#pragma once
// What the diagnosis and simulation windows share in their dealings with the
// master.

#include <QString>
#include <functional>

#include "ModbusMaster.h"
#include "ToolRequests.h"

class TDeviceSession;

// A request the master gave up on has been sent three times with 1000 ms each;
// past this nobody will answer it any more.
inline constexpr int kMasterGiveUpMs = 3 * TModbusMaster::kResponseTimeoutMs + 500;

// Hands `request` to the session's master. False when it refused (no port).
bool SendToolRequest(TDeviceSession& session, const TModbusRequest& request);

// Processes GUI events until `done` holds or `timeoutMs` passed. Sleeps
// between checks instead of spinning, so a wait of seconds costs no CPU.
// Returns whether `done` held.
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs);
