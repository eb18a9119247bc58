#pragma once
// Is a transmitter answering on the configured port, and which one?
// The whole check behind the selection window's CheckDevicePresent().

#include "PresenceSteps.h"
#include "TaggedTimer.h"

class TDeviceSession;

// Borrows the master (parks the current handler), runs the four
// identification transactions (PresenceSteps.h) while processing GUI events,
// guarded by `timer1` with Tag PresenceGuard and 3000 ms, and hands the master back.
// Returns true when the device answered the whole sequence before the guard
// fired. Afterwards State().DeviceIdent holds what the device answered,
// State().ComConfirmed (and the stored `COMconfirmed`, written only when it
// changes) tells whether the check succeeded, ComStep is 0 and TransferState idle,
// timer1 is stopped with Tag None and the port is left open.
// `timer1`'s tick handler calls PresenceGuardTick while its Tag is PresenceGuard.
// A port that cannot be opened (reported to the user by the master) fails the
// check at once; a call from inside a running check returns false untouched.
bool RunPresenceCheck(TDeviceSession& session, TSelectionTimer& timer1);

// The guard's tick: ends the wait as failed. Tag := None, ComStep := 0.
void PresenceGuardTick(TSelectionTimer& timer1);
