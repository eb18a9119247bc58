#pragma once
// Device read and write of the universal transmitter K38R72100 as a step
// table, its dataset codec and the defaults of a new window. The write
// refuses the tag until the device's write-enable cycle was run, and ends
// with the download of the sensor set the chosen sensor needs.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "DeviceRecord.h"
#include "SensorSetDownload.h"
#include "TransferSteps.h"

// Payload of a K38R72100 dataset file.
inline constexpr size_t kK72PayloadSize = 74;

// The write-enable cycle: the device refuses the tag with an exception until
// register 8000 got the unlock value, 5500 the key and 8000 the confirmation,
// in this order. The simulated device (sim/core/K38r72100.cpp) insists on the
// same values.
inline constexpr uint16_t kK72WriteEnableRegister = 8000;
inline constexpr uint16_t kK72WriteEnableKeyRegister = 5500;
inline constexpr uint16_t kK72WriteEnableUnlock = 0xC35A;
inline constexpr uint16_t kK72WriteEnableKey = 0x7221;
inline constexpr uint16_t kK72WriteEnableConfirm = 0x5AC3;
// A device that still refuses the tag after this many cycles will not take
// it: the write is reported as failed instead of cycling for ever.
inline constexpr int kK72MaxWriteEnableCycles = 3;

// Step codes: the value of ComStep while the answer to a request is awaited.
// The download of the sensor set continues the write with its own codes
// 14 ... 50 (SensorSetDownload.h), so no code of ours may fall there.
enum TK72Step : int32_t {
  // read chain, in order (the serial read would be 50, the download's abort:
  // it answers at 56 instead)
  kK72StepReadSerial = 56,   // 3002, 10 registers
  kK72StepReadFirmware = 6,  // 3028, 2
  kK72StepReadSet = 2,       // 5100, 11
  kK72StepReadOutput = 3,    // 5200, 1
  kK72StepReadError = 4,     // 5206, 2
  kK72StepReadTag = 5,       // 5150, 8
  // write chain, in order
  kK72StepWriteTag = 7,                          // fn 16, 5150, the tag blank-padded
  kK72StepEnableUnlock = 51,                     // fn 6, 8000 := unlock
  kK72StepEnableKey = 53,                        // fn 6, 5500 := key
  kK72StepEnableConfirm = 52,                    // fn 6, 8000 := confirm, then the tag again
  kK72StepWriteSet = 8,                          // fn 16, 5100, 6 registers
  kK72StepWriteAnalog = 9,                       // fn 16, 5107, 4 registers
  kK72StepWriteOutput = 10,                      // fn 6, 5200
  kK72StepWriteError = 11,                       // fn 6, 5207
  kK72StepWriteStamp = 12,                       // fn 16, 5002, time stamp
  kK72StepWriteCommand = 13,                     // fn 6, 8212 := 0x0043
  kK72StepReadHeldSet = kStepSensorSetDecision,  // 14: fn 3, 5100, 1
};

// The individual requests, as the chains send them.

class TK72TransferSteps : public TTransferSteps {
 public:
  TTransferStep FirstRead() const override;
  TTransferStep FirstWrite(const TDeviceRecord& written) const override;
  bool IsReadStep(int32_t step) const override;
  TStepAction HandleAnswer(int32_t step, const uint8_t* frame, int length,
                           const TTransferContext& context, TDeviceRecord& record) const override;

  // How many write-enable cycles the write in flight has run.
  int EnableCycles() const { return cycles_; }
  // The set the write in flight downloads, 0 for none.
  int DownloadedSet() const { return downloadSet_; }

 private:
  TStepAction HandleDownload(int32_t step, const uint8_t* frame, int length) const;

  // State of one write; FirstWrite starts it afresh.
  mutable int cycles_ = 0;
  mutable int downloadSet_ = 0;
  mutable TSensorSetDownload download_;
};

// Defaults of a new K38R72100 window.
void SetK72Defaults(TDeviceRecord& r);
// The 74-byte payload of the record.
std::vector<uint8_t> EncodeK72Payload(const TDeviceRecord& r);
// Every payload field into `r` (round trips and inspection).
void DecodeK72Payload(std::span<const uint8_t> payload, TDeviceRecord& r);
// What opening a file takes over: the tag and SensorCode ... Fehler; the
// identification and the device information of `r` stay.
void ApplyK72Payload(std::span<const uint8_t> payload, TDeviceRecord& r);
