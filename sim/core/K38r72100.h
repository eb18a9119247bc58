#pragma once
// The universal transmitter K38R72100 of the older series: 46 sensors, free
// floating-point ranges, eight outputs, a write-enable cycle that must run
// before it takes a tag, and the sensor-set memory it linearises with.

#include <span>

#include "Model.h"

namespace sim {

class Device;

// The write-enable cycle the device insists on before it takes the tag:
// 8000 := unlock, 5500 := key, 8000 := confirm, in this order. The
// configuration program has the same constants (devices/core/
// K38r72100Transfer.h); the end-to-end write test keeps the two equal.
inline constexpr uint16_t kWriteEnableRegister = 8000;
inline constexpr uint16_t kWriteEnableKeyRegister = 5500;
inline constexpr uint16_t kWriteEnableUnlock = 0xC35A;
inline constexpr uint16_t kWriteEnableKey = 0x7221;
inline constexpr uint16_t kWriteEnableConfirm = 0x5AC3;
// The simulator's own register (read only, not on the device) that holds how
// the write-enable behaves: see WriteEnableMode in Options.h.
inline constexpr uint16_t kWriteEnableModeRegister = 9999;
// Exception code of a refused tag write (slave device failure).
inline constexpr uint8_t kWriteProtected = 4;

std::span<const RegisterBlock> K38r72100Registers();
const ModelBehaviour& K38r72100Behaviour();
bool HasSensorSetMemory(const Model& model);

// Makes the plugged sensor-set memory hold set `set` (1 ... 3: the header of
// that set, as after a download of it), so that 5100 reports it. False
// without a memory.
bool PreloadSensorSet(Device& device, int set);

}  // namespace sim
