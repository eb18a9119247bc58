#pragma once
// What a model window tells the diagnosis and simulation windows before it
// shows them: the device code the connected device must report, the rule for
// the extension byte and the model's help folder, taken from the model table
// (common/core/ModelTable.h), so a window opens the tools by passing its row and
// nothing else.

#include <QString>
#include <cstdint>
#include <optional>

#include "ProgramState.h"

struct TToolOpener {
  uint8_t ExpectedCodeLo = 0;
  uint8_t ExpectedCodeHi = 0;
  // v >= 0: ExtHi must equal v; v < 0: ExtHi must not equal -v. Every model
  // passes -1: devices reporting ExtHi = 1 are variants the tools do not
  // support.
  int32_t ExpectedExt = -1;
  const char* ModelName = "";
  bool HasSimulation = false;  // the K38R71400 has no simulation
};

// The opener of device-table row 0..6; nothing for any other row.
std::optional<TToolOpener> ToolOpenerForRow(int row);

// Whether the identified device is the one the opener expects.
bool DeviceFits(const TDeviceIdent& ident, uint8_t expectedCodeLo, uint8_t expectedCodeHi,
                int32_t expectedExt);

// Whether the identified device is a KR71100 (code 2/0) with firmware 0x0200
// or later: only those have an adjustable output range, so their output block
// is five registers long and holds the range start and end.
bool HasAdjustableOutput(const TDeviceIdent& ident);
