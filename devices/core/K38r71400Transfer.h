#pragma once
// Device read and write of the K38R71400 as step tables (TransferSteps.h).
// The base window identifies the device before either chain (presence check,
// device code 0/0), so both chains only ever talk to a K38R71400.
//
// Read:  11 (3002, 10) -> 5 (3028, 2) -> 2 (20, 2) -> 3 (5002, 4) -> 4 (5150, 8)
// Save:  10 (read 20, 2: the switch word) -> 6 (fn 16, 5004: the word)
//        -> 7 (fn 16, 5150: tag) -> 8 (fn 16, 5002: time stamp) -> 9 (fn 6, 8212 := 0x0043)
// The save stops after step 10, with nothing written, when any switch is ON:
// the answer fails the chain and the window shows the switch message.

#include <cstdint>

#include "DeviceRecord.h"
#include "TransferSteps.h"

// Step codes: the value of ComStep while the answer to a request is awaited.
enum TK38r71400Step : int32_t {
  kK38StepNone = 0,
  // read chain, in order
  kK38StepReadSerial = 11,    // 3002, 10 registers
  kK38StepReadFirmware = 5,   // 3028, 2
  kK38StepReadSwitches = 2,   // 20, 2: Info20
  kK38StepReadWords = 3,      // 5002, 4: ProgStamp, DipWord
  kK38StepReadTag = 4,        // 5150, 8
  // save chain, in order
  kK38StepCheckSwitches = 10,  // 20, 2: all switches must be OFF
  kK38StepWriteWord = 6,       // fn 16, 5004, 2 registers
  kK38StepWriteTag = 7,        // fn 16, 5150, 8
  kK38StepWriteStamp = 8,      // fn 16, 5002, 2
  kK38StepWriteCommand = 9,    // fn 6, 8212 := 0x0043
};

// True when the answer to the switch read (frame, address byte first) says
// that some switch is ON: data bytes 3 to 6 do not add up to 0.
bool K38AnySwitchOn(const uint8_t* frame, int length);

// The configuration-word write: function 16, 5004, count 2, big-endian.
TModbusRequest K38WordWriteRequest(uint32_t word);

// The two chains as the base window runs them. The word sent is the
// record's DipWord as it was when the write started; the window keeps
// DipWord equal to the word of its controls at every change, so that is the
// word of the controls at that moment.
class TK38r71400TransferSteps : public TTransferSteps {
 public:
  TTransferStep FirstRead() const override;
  TTransferStep FirstWrite(const TDeviceRecord& written) const override;
  bool IsReadStep(int32_t step) const override;
  TStepAction HandleAnswer(int32_t step, const uint8_t* frame, int length,
                           const TTransferContext& context, TDeviceRecord& record) const override;
};
