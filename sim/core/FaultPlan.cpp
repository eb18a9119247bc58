#include "FaultPlan.h"

#include "Protocol.h"

namespace sim {

AnswerPlan FaultPlan::Next(const FaultOptions& faults) {
  ++requests_;
  AnswerPlan plan;
  auto vanish = [&](const char* why) {
    plan.execute = false;
    plan.send = false;
    plan.silence = why;
    return plan;
  };
  if (faults.silent) return vanish("silent");
  if (faults.answerFirst >= 0 && requests_ > faults.answerFirst) return vanish("answer-first");
  if (faults.dropMid >= 0) {
    if (requests_ > faults.dropMid + 1) return vanish("drop-mid");
    // The device ran the request and was cut off while answering it.
    plan.cut = requests_ == faults.dropMid + 1;
  }
  ++answers_;
  plan.corruptCrc = faults.badCrcEvery > 0 && answers_ % faults.badCrcEvery == 0;
  plan.address =
      faults.answerAddress >= 0 ? static_cast<uint8_t>(faults.answerAddress) : kSlaveAddress;
  plan.delayMs = faults.delayMs;
  return plan;
}

}  // namespace sim
