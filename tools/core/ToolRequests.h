#pragma once
// The tools' requests (ModbusRequest.h) and the checks of their answers.

#include <cstdint>

#include "ModbusRequest.h"

// Function 16: one single-precision value in two registers, high word first.
TModbusRequest WriteFloatRequest(uint16_t start, float value);

// Whether `frame` (address first, `length` bytes with CRC) is a clean answer
// to a read of `count` registers: no result flags, the byte count matches and
// every data byte is there. Handlers read register data only from such frames.
bool IsReadAnswer(const uint8_t* frame, uint32_t flags, int length, int count);

// Whether an answer came from another slave address than the one asked. The
// tools never take such values as their device's: for them the device the
// presence check found is not answering.
bool IsAnswerOfAnotherSlave(uint32_t flags);
