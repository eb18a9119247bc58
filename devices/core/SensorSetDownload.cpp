#include "SensorSetDownload.h"

#include <QFile>
#include <algorithm>

#include "RegisterHelpers.h"

namespace {

constexpr uint8_t kFnWriteOne = 6;
// Data of function 0x66: what the device needs to prepare the set memory.
constexpr uint8_t kPrepareData[] = {0x30, 0x08};
// First byte of a block request: the memory bank (the 0x08 of 0x086000).
constexpr uint8_t kBlockBank = 0x08;
constexpr int kTopBlock = kSensorSetBufferSize - kSensorSetBlockSize;  // 3968

TModbusRequest WriteEnable(uint16_t value) {
  const auto d = WriteRegisterData(kDownloadEnableRegister, value);
  return {kFnWriteOne, {d.begin(), d.end()}};
}

int BlockOffset(int32_t step) { return kTopBlock - kSensorSetBlockSize * (step - kStepFirstBlock); }

bool IsException(const uint8_t* frame, int length) { return length >= 2 && (frame[1] & 0x80); }

}  // namespace

int SensorSetToDownload(uint8_t deviceSet, uint8_t sensorSet) {
  // Every set serves the sensors of set 0, so they only need one when the
  // device holds none at all; set 1 is the one it gets then.
  if (deviceSet == 0 || (deviceSet != sensorSet && sensorSet != 0))
    return sensorSet != 0 ? sensorSet : 1;
  return 0;
}

std::vector<uint8_t> LoadSensorSetResource(int number) {
  QFile file(QStringLiteral(":/sensorsets/IDR_SensorSet%1").arg(number));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return {bytes.begin(), bytes.end()};
}

bool TSensorSetDownload::Load(std::span<const uint8_t> set) {
  if (set.empty() || set.size() > buffer_.size()) return false;
  buffer_.fill(0xFF);
  std::copy(set.begin(), set.end(), buffer_.begin());
  return true;
}

TModbusRequest TSensorSetDownload::FirstRequest() { return WriteEnable(kSensorSetDownloadEnable); }

bool TSensorSetDownload::BlockIsEmpty(int offset) const {
  const auto first = buffer_.begin() + offset;
  return std::all_of(first, first + kSensorSetBlockSize, [](uint8_t b) { return b == 0xFF; });
}

TModbusRequest TSensorSetDownload::BlockRequest(int offset) const {
  const auto address = static_cast<uint16_t>(0x6000 + offset);
  TModbusRequest q{kFnWriteBlock, {}};
  q.Data.reserve(4 + kSensorSetBlockSize);
  q.Data.push_back(kBlockBank);
  q.Data.push_back(static_cast<uint8_t>(address >> 8));
  q.Data.push_back(static_cast<uint8_t>(address & 0xFF));
  q.Data.push_back(kSensorSetBlockSize);
  for (int i = 0; i < kSensorSetBlockSize; ++i)
    q.Data.push_back(buffer_[static_cast<size_t>(offset + i)]);
  return q;
}

std::vector<int> TSensorSetDownload::SentBlocks() const {
  std::vector<int> blocks;
  for (int o = kTopBlock; o >= 0; o -= kSensorSetBlockSize)
    if (!BlockIsEmpty(o)) blocks.push_back(o);
  return blocks;
}

TSensorSetAction TSensorSetDownload::HandleAnswer(int32_t step, const uint8_t* frame,
                                                  int length) const {
  TSensorSetAction a;
  if (step < kStepDownloadEnable || step > kStepDownloadAbort) return a;  // not ours: end

  if (step == kStepDownloadAbort) return a;  // the memory is locked again; failure already told
  if (IsException(frame, length)) {
    a.Finished = a.Failed = true;
    if (step == kStepDownloadClose) return a;  // the lock itself was refused: nothing left to try
    a.Next = WriteEnable(0);
    a.NextStep = kStepDownloadAbort;
    return a;
  }

  switch (step) {
    case kStepDownloadEnable:
      a.Next = TModbusRequest{kFnPrepareMemory, {std::begin(kPrepareData), std::end(kPrepareData)}};
      a.NextStep = kStepFirstBlock;
      return a;
    case kStepLastBlock:
      a.Next = WriteEnable(0);
      a.NextStep = kStepDownloadClose;
      a.Finished = true;
      return a;
    case kStepDownloadClose:
      return a;
    default:
      break;
  }
  // Steps 16 ... 47: the next block that holds set bytes. Blocks of only
  // 0xFF are what the prepared memory holds already. The block at offset 0
  // carries the header and is never empty, so the walk ends at step 48.
  for (int32_t c = step; c < kStepLastBlock; ++c) {
    const int offset = BlockOffset(c);
    if (BlockIsEmpty(offset)) continue;
    a.Next = BlockRequest(offset);
    a.NextStep = c + 1;
    return a;
  }
  // Only reached with a buffer whose header block is empty (never loaded):
  // close the memory as after the last block.
  a.Next = WriteEnable(0);
  a.NextStep = kStepDownloadClose;
  a.Finished = true;
  return a;
}
