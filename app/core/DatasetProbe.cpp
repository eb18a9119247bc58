#include "DatasetProbe.h"

int DetectDeviceRow(const QByteArray& head, const std::array<TDeviceRow, 7>& table) {
  auto byteAt = [&](int i) -> uint8_t {
    return i < head.size() ? static_cast<uint8_t>(head[i]) : uint8_t{0xFF};
  };
  const uint8_t lo = byteAt(3), hi = byteAt(4);
  int found = -1;
  for (int row = 0; row < static_cast<int>(table.size()); ++row)
    if (table[row].CodeLo() == lo && table[row].CodeHi() == hi) found = row;
  return found;
}
