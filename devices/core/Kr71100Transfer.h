#pragma once
// Device read and write of the universal transmitter KR71100 as step tables,
// its characteristic block on the wire and its dataset payload. The base
// window runs the chains (TTransferSteps); nothing here needs a port or a
// widget.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "DeviceRecord.h"
#include "TransferSteps.h"

// Step codes: the value of ComStep while the answer to a request is awaited.
enum TKr71100Step : int32_t {
  kKr71100StepNone = 0,
  // read chain, in order
  kKr71100StepReadSerial = 20,          // 3002, 10 registers
  kKr71100StepReadFirmware = 6,         // 3028, 2
  kKr71100StepReadPcSet = 2,            // 5100, 11
  kKr71100StepReadDipSet = 21,          // 5120, 7
  kKr71100StepReadOutput = 3,           // 5200, 5 (1 before firmware 0x0200)
  kKr71100StepReadError = 4,            // 5206, 2
  kKr71100StepReadCharacteristic = 18,  // 5300, 79
  kKr71100StepReadDipOutput = 22,       // 5220, 1
  kKr71100StepReadDipError = 23,        // 5226, 2
  kKr71100StepReadTag = 5,              // 5150, 8
  kKr71100StepReadInfo = 24,            // 20, 3
  // write chain, in order
  kKr71100StepWriteTag = 7,              // fn 16, 5150, tag
  kKr71100StepWriteSet = 8,              // fn 16, 5100-5105 (PC mode only, like all below)
  kKr71100StepWriteExtra = 9,            // fn 16, 5107-5110
  kKr71100StepWriteOutput = 10,          // fn 6 5200, or fn 16 5200-5204 from firmware 0x0200
  kKr71100StepWriteError = 11,           // fn 6, 5207
  kKr71100StepWriteCharacteristic = 25,  // fn 16, 5300-5378
  kKr71100StepWriteStamp = 12,           // fn 16, 5002, time stamp
  kKr71100StepWriteCommand = 13,         // fn 6, 8212 := 0x0043
};

// One row of the read chain: the request sent with this step code and the
// decoding of its answer (frame bytes, address byte first).
struct TKr71100ReadStep {
  int32_t Step;
  uint16_t Start;
  uint16_t Count;
  void (*Decode)(const uint8_t* frame, TDeviceRecord& r);
};
std::span<const TKr71100ReadStep> Kr71100ReadChain();

// --- Characteristic block (5300-5378) ------------------------------------------

inline constexpr uint16_t kKr71100CharBlockStart = 5300;
inline constexpr uint16_t kKr71100CharBlockRegisters = 79;
inline constexpr int kKr71100CharBlockBytes = 2 * kKr71100CharBlockRegisters;  // 158
// The marker before and after the points: the 16-bit number 0 and the single
// 1.0e37. In place of a point it ends the table.
inline constexpr std::array<uint8_t, 6> kKr71100CharMarker{0, 0, 0x7C, 0xF0, 0xBD, 0xC2};
// Value of an unused point; the characteristic editor shows it as an empty row.
inline constexpr float kKr71100UnusedPointValue = 1.0e37f;

// The block as written: text, range, input, start marker, 21 points (low 16
// bits of the temperature, the value as a single), end marker.
std::array<uint8_t, kKr71100CharBlockBytes> EncodeKr71100CharBlock(const TDeviceRecord& r);
// The block from its 158 bytes into SensorText, CharRange, CharInput and
// CharTable. A point equal to the marker and every later point become unused
// (0, 1.0e37). Values are taken as the device holds them, so a curve with
// gaps or NaN is shown as read.
void DecodeKr71100CharBlock(const uint8_t* block, TDeviceRecord& r);

// --- Write requests, as the chain sends them ------------------------------------

// Function 6 for devices before firmware 0x0200 (no adjustable range), else
// function 16 with the adjustable range.
TModbusRequest Kr71100OutputWriteRequest(const TDeviceRecord& r, uint16_t firmware);
TModbusRequest Kr71100CharacteristicWriteRequest(const TDeviceRecord& r);

// The chains as the base window runs them.
class TKr71100TransferSteps : public TTransferSteps {
 public:
  TTransferStep FirstRead() const override;
  TTransferStep FirstWrite(const TDeviceRecord& written) const override;
  bool IsReadStep(int32_t step) const override;
  TStepAction HandleAnswer(int32_t step, const uint8_t* frame, int length,
                           const TTransferContext& context, TDeviceRecord& record) const override;
};

// What a read resets before its first request, on top of the device
// information: a device without the adjustable range keeps 0 ... 10.
void ResetKr71100ForRead(TDeviceRecord& r);

// --- Dataset payload ------------------------------------------------------------

inline constexpr size_t kKr71100PayloadSize = 268;
// The form of older program versions, without the adjustable range.
inline constexpr size_t kKr71100OlderPayloadSize = 260;

std::vector<uint8_t> EncodeKr71100Payload(const TDeviceRecord& r);
// What opening a file takes over: the PC set, tag, characteristic and, from a
// 268-byte payload, the adjustable range (0 ... 10 from any other length).
// Identification and device information stay those of `r`; Mode becomes 1.
// The payload must hold at least the 260 bytes of the older form.
void ApplyKr71100Payload(std::span<const uint8_t> payload, TDeviceRecord& r);
