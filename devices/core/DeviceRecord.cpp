#include "DeviceRecord.h"

TDeviceRecord& DeviceRecord() {
  static TDeviceRecord record;
  return record;
}
