#include "Kr71100Record.h"

#include "Kr71100Tables.h"
#include "RecordHelpers.h"

void SetKr71100Defaults(TDeviceRecord& r) {
  // The family's fresh record (code 2/x, blank texts, both parameter sets,
  // the Pt 100 characteristic) with what this model starts with otherwise.
  SetKr713x0Defaults(r, 0);
  r.ExtLo = 255;
  r.ExtHi = 0;
  r.Firmware = kKr71100NewWindowFirmware;
  r.OutBegin = 0.0f;
  r.OutEnd = 10.0f;
}
