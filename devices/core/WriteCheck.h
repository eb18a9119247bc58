#pragma once
// Whether the device holds what was written, and how a device differs from
// a window. A write chain can end well on the wire while the device keeps an
// old value (one it refuses, one its firmware lacks), so a write is checked
// by reading the device back and comparing the fields the chain sent; the
// comparison uses the field description (ConfigFields.h), so labels and
// texts are those the window shows.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "DeviceRecord.h"

// One field whose two sides differ: what the window holds (or the write
// sent) and what the device holds, as the window shows them.
struct TFieldMismatch {
  QString Key;    // the field's key ("output", "point_3_input", ...)
  QString Label;  // its label in the language; a characteristic point's carries its number
  QString Expected;
  QString Actual;
};

// What the write met at the device (the presence check's identification).
struct TWriteCheckContext {
  // The device ran on its PC settings; otherwise the temperature
  // transmitters took the tag alone.
  bool PcMode = true;
  // The device's firmware word: the KR71100 before 0x0200 gets no output range.
  uint16_t DeviceFirmware = 0;
};

// `written` with every field the model's write chain sent (for `context`)
// taken from `device`: the record the device would have to hold. The fields
// the chain does not send (identity, a DIP-switch set, a range the firmware
// lacks) stay as written, so they can never count as not taken.
TDeviceRecord WithSentFieldsOf(int row, const TDeviceRecord& written, const TDeviceRecord& device,
                               const TWriteCheckContext& context);

// The fields of the write of `written` that the device, read back into
// `device`, does not hold: fields both sides show, with another value (a
// row only one side shows, or a text that only follows another field, adds
// nothing the device did not take). Expected is what was sent, Actual what
// the device holds; labels and texts in `language` and the temperature unit
// `tempUnit`.
std::vector<TFieldMismatch> UntakenFields(int row, const TDeviceRecord& written,
                                          const TDeviceRecord& device,
                                          const TWriteCheckContext& context,
                                          const QString& language, int tempUnit);

// The fields in which the window's `record` (its PC set, as the window
// shows it) and the `device`'s differ, also those only one side shows (the
// other's text then empty); a device running on its switches shows the set
// it runs with. Expected is the window's text, Actual the device's.
std::vector<TFieldMismatch> DeviceDifferences(int row, const TDeviceRecord& record,
                                              const TDeviceRecord& device, const QString& language,
                                              int tempUnit);

// The labels of `fields`, each once, in order.
QStringList MismatchLabels(const std::vector<TFieldMismatch>& fields);
