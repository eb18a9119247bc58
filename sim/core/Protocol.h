#pragma once
// Modbus RTU on the simulator's side: answering a request, building answer
// frames, and the one-line descriptions the traffic log is made of.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Device.h"

namespace sim {

inline constexpr uint8_t kSlaveAddress = 68;
inline constexpr uint8_t kBroadcastAddress = 0;

// CRC-16 as Modbus RTU uses it (reflected polynomial 0xA001, start 0xFFFF).
uint16_t Crc16(std::span<const uint8_t> bytes);

// Answers one request PDU (function code and data, without address and CRC)
// and returns the answer PDU: the function code with its data, or the function
// code + 0x80 with an exception code.
std::vector<uint8_t> AnswerRequest(Device& device, std::span<const uint8_t> pdu, double now);

// Functions that change registers; a broadcast (address 0) runs only these.
bool IsWriteFunction(uint8_t function);

// The frame on the wire: address, PDU, CRC low byte first. With `corruptCrc`
// both CRC bytes are inverted, so the frame always fails the check.
std::vector<uint8_t> BuildFrame(uint8_t address, std::span<const uint8_t> pdu, bool corruptCrc);

// "fn=03 reg=3000 cnt=2 data=" (data: the register values written).
std::string DescribeRequest(std::span<const uint8_t> pdu);
// "fn=03 data=04 02 02 00 00" (data: every byte after the function code).
std::string DescribeAnswer(std::span<const uint8_t> pdu);
// "04 02 02 00 00": upper-case hex, one blank between bytes.
std::string Hex(std::span<const uint8_t> bytes);

}  // namespace sim
