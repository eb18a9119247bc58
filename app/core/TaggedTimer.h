#pragma once
// A GUI timer with a Tag that tells what its tick means, the way the windows
// multiplex one timer over several jobs (start-up tick, presence-check guard,
// transfer polling).
#include <QTimer>

class TTaggedTimer : public QTimer {
  Q_OBJECT
 public:
  using QTimer::QTimer;
  int Tag = 0;
};
