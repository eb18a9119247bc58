#pragma once
// A model's device read and write as step tables. The base window runs them:
// it sends the first request of a chain, keeps its step code while the answer
// is awaited, and hands each answer to HandleAnswer, which decodes it into the
// record and names the next request. No port is needed to run a chain.

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "DeviceRecord.h"
#include "ModbusRequest.h"

// A request with the step code that is current while its answer is awaited.
struct TTransferStep {
  int32_t Step = 0;
  TModbusRequest Request;
};

// What to do after an answer.
struct TStepAction {
  std::optional<TModbusRequest> Next;  // request to send, with NextStep as step code
  int32_t NextStep = 0;                // 0 when the chain ends here or the step is unknown
  bool ReadFinished = false;           // the last read answer arrived
  bool WriteFinished = false;          // the write chain ended
  bool Failed = false;                 // the chain cannot go on; nothing more is sent
};

// What a chain may need besides the answer.
struct TTransferContext {
  uint32_t Flags = 0;      // the master's result flags of the answer (exception, ...)
  bool PcMode = true;      // the device works with the PC settings (register 22)
  uint32_t TimeStamp = 0;  // what a time-stamp request sends
  uint16_t Firmware = 0;   // firmware word of the device met by the presence check
};

class TTransferSteps {
 public:
  virtual ~TTransferSteps() = default;
  virtual TTransferStep FirstRead() const = 0;
  // `written`: the record as it was when the write started.
  virtual TTransferStep FirstWrite(const TDeviceRecord& written) const = 0;
  // True for the step codes of the read chain: their answers go into the
  // read's working copy, the others into the write's.
  virtual bool IsReadStep(int32_t step) const = 0;
  // Decodes the answer for `step` into `record` and names what follows.
  // Steps outside the chains only end the transaction. Bytes beyond `length`
  // read as 0.
  virtual TStepAction HandleAnswer(int32_t step, const uint8_t* frame, int length,
                                   const TTransferContext& context,
                                   TDeviceRecord& record) const = 0;
};

// Building blocks of the models' step tables.
// (The register requests themselves are in ModbusRequest.h.)
// 5002-5003 := the time stamp of the write.
TModbusRequest TimeStampWriteRequest(uint32_t stamp);
// 8212 := 0x0043: the device takes over what was written.
TModbusRequest CommandWriteRequest();

// An answer's bytes, address byte first, zero-filled behind its length: the
// decoders read fixed byte positions, and a short answer must not make them
// read stale or foreign memory.
using TAnswerBytes = std::array<uint8_t, 256>;
TAnswerBytes PaddedAnswer(const uint8_t* frame, int length);
// Characters from answer byte `from` up to the first NUL, at most 16.
void CopyAnswerText(const uint8_t* answer, int from, std::array<char, 16>& text);

// The blocks every transmitter of the family answers alike. Answers are
// frames, address byte first; the set decoders fill what the block holds.
void DecodeSerialAnswer(const uint8_t* answer, TDeviceRecord& r);    // 3002, 10: serial, text
void DecodeFirmwareAnswer(const uint8_t* answer, TDeviceRecord& r);  // 3028, 2
void DecodeModeAnswer(const uint8_t* answer, TDeviceRecord& r);      // 20, 3: Info20, Mode
// 5100 (5120), 7: sensor, connection, range, 5106; no cold junction or line
// resistance in this block, so those read as 0.
void DecodeSetAnswer(const uint8_t* answer, TParamSet& set);
// 5100, 11: the same with the cold junction (5107) and line resistance (5109).
void DecodeSetWithExtrasAnswer(const uint8_t* answer, TParamSet& set);
void DecodeOutputAnswer(const uint8_t* answer,
                        TParamSet& set);  // 5200 (5220): characteristic, output
void DecodeErrorAnswer(const uint8_t* answer, TParamSet& set);  // 5206 (5226), 2
// 5100-5105: sensor, connection, range start and end.
TModbusRequest SetWriteRequest(const TParamSet& set);
// 5107-5110: cold junction and line resistance.
TModbusRequest ExtrasWriteRequest(const TParamSet& set);
// 5200 := characteristic and output, one register.
TModbusRequest OutputWriteRequest(const TParamSet& set);
// 5207 := behaviour on error.
TModbusRequest ErrorWriteRequest(const TParamSet& set);

// The tag on the wire: 16 characters padded with blanks, no terminator
// (5150-5157, function 16).
TModbusRequest TagWriteRequest(const std::array<char, 16>& tag);
// The tag from a read of 5150-5157 (text from answer byte 3): the device's
// blank padding at both ends is not part of the tag.
void DecodeTagAnswer(const uint8_t* answer, std::array<char, 16>& tag);

// A read chain is a table of rows {Step, Start, Count, Decode}: each row's
// request reads Count registers from Start while Step is current, and the
// next row follows its answer. The models differ only in their rows.
template <class TChain>
TTransferStep FirstOfReadChain(const TChain& chain) {
  return {chain[0].Step, ReadRegistersRequest(chain[0].Start, chain[0].Count)};
}

template <class TChain>
bool ReadChainHasStep(const TChain& chain, int32_t step) {
  for (const auto& row : chain)
    if (row.Step == step) return true;
  return false;
}

// When `step` is a row of `chain`: calls decode(row), names the next row's
// request in `action` (or marks the read finished after the last row) and
// returns true. Otherwise it leaves `action` alone and returns false.
template <class TChain, class TDecode>
bool AdvanceReadChain(const TChain& chain, int32_t step, TStepAction& action, TDecode&& decode) {
  const size_t rows = std::size(chain);
  for (size_t i = 0; i < rows; ++i) {
    if (chain[i].Step != step) continue;
    decode(chain[i]);
    if (i + 1 < rows) {
      action.Next = ReadRegistersRequest(chain[i + 1].Start, chain[i + 1].Count);
      action.NextStep = chain[i + 1].Step;
    } else {
      action.ReadFinished = true;
    }
    return true;
  }
  return false;
}
