#pragma once
// The record as a new KR71100 window starts it.
#include "DeviceRecord.h"

// Defaults of the KR71100 window: device code 2/0, firmware 0x9999 (so the
// lists of the newer devices), Pt 100 4-wire 0 ... 100 °C on 0 ... 20 mA, the
// adjustable range 0 ... 10 and the Pt 100 curve as editable characteristic.
void SetKr71100Defaults(TDeviceRecord& r);
