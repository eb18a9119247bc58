// The simulator's profile and control files on arbitrary text, and the
// device the options build: a profile as vestrin-sim reads it at start-up,
// the device made from it, then a control file as the running simulator
// takes it over, with requests answered before and after.
//
// Input: the profile, a zero byte, the control file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Device.h"
#include "Dump.h"
#include "FaultPlan.h"
#include "K38r72100.h"
#include "Model.h"
#include "Options.h"
#include "Protocol.h"

namespace {

// A property that does not hold names its line: the crash input alone does
// not say which of them failed.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "property failed: %s:%d\n", __FILE__, line);
  std::abort();
}

// A read of the identification and of the configuration, answered as the
// line would answer it.
void Answer(sim::Device& device, sim::FaultPlan& plan, const sim::FaultOptions& faults, double now) {
  static const std::vector<std::vector<uint8_t>> requests = {
      {0x03, 0x0B, 0xB8, 0x00, 0x02},  // 3000-3001
      {0x03, 0x13, 0x88, 0x00, 0x0A},  // 5000-5009
      {0x03, 0x00, 0x00, 0x00, 0x12},  // 0-17
  };
  for (const auto& pdu : requests) {
    const sim::AnswerPlan answer = plan.Next(faults);
    if (!answer.execute) continue;
    const std::vector<uint8_t> reply = sim::AnswerRequest(device, pdu, now);
    Check(!reply.empty());
    if (answer.send) Check(sim::BuildFrame(answer.address, reply, answer.corruptCrc).size() >= 4);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string_view profile = input.substr(0, split);
  const std::string_view control =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  sim::SimOptions options;
  options.model = "KR71100";
  const std::string error =
      sim::ApplyOptionText(options, profile, sim::OptionSource::kProfile, "profile");
  if (!error.empty()) {
    Check(error.rfind("profile:", 0) == 0);
    return 0;
  }
  const sim::Model* model = sim::FindModel(options.model);
  if (!model) return 0;
  sim::Device device(*model, options);
  if (options.sensorSetMemory || sim::HasSensorSetMemory(*model)) device.PlugSensorSetMemory();
  if (options.heldSet != 0 && !sim::PreloadSensorSet(device, options.heldSet)) return 0;
  if (!device.StartupError().empty()) return 0;
  sim::FaultPlan plan;
  device.Update(1.0);
  Answer(device, plan, options.faults, 1.0);
  (void)sim::DumpJson(device, {});

  // The control file changes a copy, taken over only when all of it is good.
  sim::SimOptions changed = options;
  if (!sim::ApplyOptionText(changed, control, sim::OptionSource::kControl, "control").empty())
    return 0;
  device.SetLive(changed.status, changed.primary, changed.cold);
  device.SetForcedExceptions(changed.faults.exceptions);
  plan.Restart();
  device.Update(2.0);
  Answer(device, plan, changed.faults, 2.0);
  return 0;
}
