#pragma once
// A GUI timer with a Tag that tells what its next tick means, the way the
// windows multiplex one timer over several jobs (start-up tick,
// presence-check guard, polling). Each window names its ticks in an enum
// class of its own.
#include <QTimer>

template <typename TTick>
class TTaggedTimer : public QTimer {
 public:
  using QTimer::QTimer;
  TTick Tag{};
};

// The ticks of the selection window's timer, which the presence check
// borrows as its guard. The values are the design's.
enum class TSelectionTick {
  None = 0,
  PresenceGuard = 3,  // the presence check did not end within its time
  StartUp = 4,        // 800 ms after start: About window, port, detection
};
using TSelectionTimer = TTaggedTimer<TSelectionTick>;
