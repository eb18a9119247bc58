#pragma once
// Download of a sensor set into the universal transmitter, as a step table
// like the other device transfers: the window sends the request an action
// names, stores its step code in ComStep and hands the answer to
// HandleAnswer. No port and no widgets are needed to run it.
//
// Use at the end of a save into the device (the answer to the read of 5100):
//
//   const int set = SensorSetToDownload(frame[3], sensorRow.SensorSet);
//   if (set == 0) -> the chain ends here
//   TSensorSetDownload download;
//   if (!download.Load(LoadSensorSetResource(set))) -> report failure
//   send download.FirstRequest(), ComStep := kStepDownloadEnable
//   on every answer: a = download.HandleAnswer(ComStep, frame, length);
//     a.Next -> send it, ComStep := a.NextStep (else ComStep := 0)
//     a.Finished -> the popup stops being busy; a.Failed says how it ended

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "TransferSteps.h"  // TModbusRequest

// Device memory a set lives in, and the blocks it is written in.
inline constexpr uint32_t kSensorSetDeviceAddress = 0x086000;
inline constexpr int kSensorSetBufferSize = 4096;
inline constexpr int kSensorSetBlockSize = 128;

// The value register 8001 must hold while the device takes the functions
// 0x66 and 0x65; any other value (0 after the download) locks the memory.
inline constexpr uint16_t kSensorSetDownloadEnable = 0xA55A;

inline constexpr uint16_t kDownloadEnableRegister = 8001;
inline constexpr uint8_t kFnPrepareMemory = 0x66;  // data 0x30 0x08
inline constexpr uint8_t kFnWriteBlock = 0x65;     // data 0x08, address high, low, 0x80, 128 bytes

// Step codes: the value of ComStep while the answer to a request is awaited.
// They continue the universal transmitter's write chain (5100 is read at 13).
enum TSensorSetStep : int32_t {
  kStepSensorSetDecision = 14,  // answer to the read of 5100: decide, then enable
  kStepDownloadEnable = 15,     // answer to 8001 := enable -> function 0x66
  kStepFirstBlock = 16,         // answer to 0x66 -> block at 3968
  // 17 ... 47: answer to the block sent at step c - 1; the block of step c is
  // at offset 3968 - 128 (c - 16)
  kStepLastBlock = 48,      // answer to the block at offset 0 -> 8001 := 0
  kStepDownloadClose = 49,  // answer to 8001 := 0: the chain ends
  kStepDownloadAbort = 50,  // answer to 8001 := 0 after a refused request
};

// The set to download after the device reported `deviceSet` (high byte of
// 5100: the set it holds, 0 for none) for a sensor that needs `sensorSet`
// (0: served by every set). 0 when nothing is downloaded.
int SensorSetToDownload(uint8_t deviceSet, uint8_t sensorSet);

// The bytes of resource "IDR_SensorSet<n>" (n = 1 ... 3); empty when there is none.
std::vector<uint8_t> LoadSensorSetResource(int number);

struct TSensorSetAction {
  std::optional<TModbusRequest> Next;  // request to send, with NextStep as ComStep
  int32_t NextStep = 0;                // 0 when the chain ends here
  bool Finished = false;               // the outcome is known: the popup stops being busy
  bool Failed = false;                 // with Finished: the device refused a request
};

class TSensorSetDownload {
 public:
  using TBuffer = std::array<uint8_t, kSensorSetBufferSize>;

  TSensorSetDownload() { buffer_.fill(0xFF); }

  // Fills the buffer with 0xFF and copies the set to its start. False (and an
  // untouched buffer) for an empty set or one larger than the buffer.
  bool Load(std::span<const uint8_t> set);

  // 8001 := the download-enable value; its answer comes with kStepDownloadEnable.
  static TModbusRequest FirstRequest();

  // The request for an answer at `step` (frame: address byte first, `length`
  // bytes including the CRC). An exception answer (bit 7 of the function
  // byte) to any request from the enable on stops the download: 8001 := 0 is
  // sent to lock the memory again, and the action reports a failure.
  TSensorSetAction HandleAnswer(int32_t step, const uint8_t* frame, int length) const;

  // The function 0x65 request for the block at `offset`.
  TModbusRequest BlockRequest(int offset) const;
  // Offsets of the blocks that are sent, in sending order (3968 down to 0,
  // without the blocks of only 0xFF).
  std::vector<int> SentBlocks() const;

  const TBuffer& Buffer() const { return buffer_; }

 private:
  bool BlockIsEmpty(int offset) const;
  TBuffer buffer_;
};
