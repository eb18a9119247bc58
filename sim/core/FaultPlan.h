#pragma once
// Decides, request by request, how the simulator misbehaves as the fault
// options ask: whether it runs the request, whether and how it answers.

#include <cstdint>
#include <string>

#include "Options.h"

namespace sim {

struct AnswerPlan {
  bool execute = true;  // run the request (a vanished device runs nothing)
  bool send = true;     // send an answer
  bool cut = false;     // send only the first half of the frame
  bool corruptCrc = false;
  uint8_t address = 68;
  int delayMs = 0;
  std::string silence;  // why nothing is sent ("silent", "answer-first", "drop-mid")
};

class FaultPlan {
 public:
  // The plan for the next request addressed to this slave.
  AnswerPlan Next(const FaultOptions& faults);
  // Counting starts again (after the control file changed the faults).
  void Restart() { requests_ = answers_ = 0; }

 private:
  int requests_ = 0;
  int answers_ = 0;
};

}  // namespace sim
