#pragma once
// What the diagnosis and simulation windows share in their dealings with the
// master and the selection window.

#include <QString>
#include <functional>

#include "ModbusMaster.h"
#include "ToolRequests.h"

// A request the master gave up on has been sent three times with 1000 ms each;
// past this nobody will answer it any more.
inline constexpr int kMasterGiveUpMs = 3 * TModbusMaster::kResponseTimeoutMs + 500;

// Hands `request` to the program's master. False when there is no master or
// it refused (no port).
bool SendToolRequest(const TToolRequest& request);
// Installs `handler` in the master (empty: removes it).
void SetToolHandler(TResponseHandler handler);
// True while the master waits for or receives an answer.
bool MasterBusy();

// Processes GUI events until `done` holds or `timeoutMs` passed. Sleeps
// between checks instead of spinning, so a wait of seconds costs no CPU.
// Returns whether `done` held.
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs);

// The port text of the selection window's status panel (" COM1", " kein COM").
QString PortStatusText();
