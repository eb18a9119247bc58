#pragma once
// Device read and write of the temperature transmitters as step tables. The
// window sends the request a step names, stores the step code in ComStep and
// hands the answer to Kr713x0HandleAnswer, which decodes it into the record
// and names the next request; no port is needed to run the chains.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "DeviceRecord.h"
#include "Kr713x0Tables.h"
#include "TransferSteps.h"

// Step codes: the value of ComStep while the answer to a request is awaited.
enum TKr713x0Step : int32_t {
  kKr713x0StepNone = 0,
  // read chain, in order
  kStepReadSerial = 20,     // 3002, 10 registers
  kStepReadFirmware = 6,    // 3028, 2
  kStepReadPcSet = 2,       // 5100, 7
  kStepReadDipSet = 21,     // 5120, 7
  kStepReadOutput = 3,      // 5200, 1
  kStepReadError = 4,       // 5206, 2
  kStepReadDipOutput = 22,  // 5220, 1
  kStepReadDipError = 23,   // 5226, 2
  kStepReadTag = 5,         // 5150, 8
  kStepReadInfo = 24,       // 20, 3
  // write chain, in order
  kStepWriteTag = 7,       // fn 16, 5150, tag
  kStepWriteSet = 9,       // fn 16, 5100, PC-mode set (PC mode only, like all below)
  kStepWriteOutput = 10,   // fn 6, 5200
  kStepWriteError = 11,    // fn 6, 5207
  kStepWriteStamp = 12,    // fn 16, 5002, time stamp
  kStepWriteCommand = 13,  // fn 6, 8212 := 0x0043
};

// One row of the read chain: the request sent with this step code and the
// decoding of its answer (frame bytes, address byte first).
struct TKr713x0ReadStep {
  int32_t Step;
  uint16_t Start;
  uint16_t Count;
  void (*Decode)(const uint8_t* frame, const TKr713x0ModelInfo& info, TDeviceRecord& r);
};
std::span<const TKr713x0ReadStep> Kr713x0ReadChain();

// True for the step codes of the read chain.
bool IsKr713x0ReadStep(int32_t step);

// First request of each chain; its step code is the chain's first row.
TModbusRequest Kr713x0FirstReadRequest();

// Decodes the answer for `step` into `r` and names the next request. `pcMode`
// is DeviceIdent.PcMode == 1 (a device in DIP mode only gets its tag);
// `timeStamp` is what the time-stamp request sends. The write chain also
// ends after the tag in DIP mode. Steps outside the two
// chains (0, 1, anything else) only end the transaction. Bytes beyond
// `length` read as 0.
TStepAction Kr713x0HandleAnswer(int32_t step, const uint8_t* frame, int length,
                                   const TKr713x0ModelInfo& info, TDeviceRecord& r, bool pcMode,
                                   uint32_t timeStamp);

// The individual write requests, as the chain sends them.

// The chains of one of the four models, as the base window runs them.
class TKr713x0TransferSteps : public TTransferSteps {
 public:
  explicit TKr713x0TransferSteps(const TKr713x0ModelInfo& info) : info_(info) {}
  TTransferStep FirstRead() const override;
  TTransferStep FirstWrite(const TDeviceRecord& written) const override;
  bool IsReadStep(int32_t step) const override;
  TStepAction HandleAnswer(int32_t step, const uint8_t* frame, int length,
                           const TTransferContext& context, TDeviceRecord& record) const override;

 private:
  const TKr713x0ModelInfo& info_;
};
