#pragma once
// The working configuration of the open model window, shared by every window
// that talks to the device. Fields keep the file order of the dataset payload;
// the codec in DatasetFile encodes them one by one (little-endian in files,
// big-endian on the wire) and never copies memory.

#include <array>
#include <cstdint>

struct TCharPoint {
  int32_t Temp = 0;  // °C
  float Value = 0.0f;
};

// One parameter set. The PC-mode set lives in registers 5100-5110, 5200-5207;
// the set chosen by the DIP switches in 5120-5126, 5220-5227, where the two
// words sit in the Reg5106 / Reg5206 places (registers 5126 and 5226) and
// ManTemp / Ofs2Wire stay 0.
struct TParamSet {
  uint8_t SensorCode = 0;
  uint8_t Connection = 0;
  float StartTemp = 0.0f;  // °C
  float EndTemp = 0.0f;    // °C
  uint16_t Reg5106 = 0;
  float ManTemp = 0.0f;
  float Ofs2Wire = 0.0f;
  uint8_t Kennlinie = 0;
  uint8_t Ausgang = 0;
  uint16_t Reg5206 = 0;
  uint8_t Fehler = 0;
};

// How the record's device or file relates to the window's model. The values
// are what the dataset file keeps in its byte 48; a file may hold any other
// byte, which counts as another model.
enum class TMatchState : uint8_t {
  OtherModel = 0,     // a device or file of another model
  Matches = 1,        // normal
  SpecialDevice = 2,  // a custom-made variant (bit 7 of CodeHi)
};

struct TDeviceRecord {
  uint8_t CodeLo = 0, CodeHi = 0, ExtLo = 0, ExtHi = 0;
  std::array<char, 16> Messstelle{};  // NUL-padded, no length byte
  uint32_t Info20 = 0;                // registers 20-21; 0xFFFFFFFF while a read has not got there
  uint32_t DipWord = 0;               // DIP-switch word (0xFFFFFFFF = none computed)
  uint32_t ProgStamp = 0;             // registers 5002-5003, seconds since 1970-01-02 00:00 local
  uint32_t SerialNo = 0;
  std::array<char, 16> DeviceText{};
  uint16_t Firmware = 0;
  uint16_t Word3029 = 0;
  TMatchState MatchState = TMatchState::Matches;
  TParamSet Pc;            // PC-mode parameter set (SensorCode ... Fehler)
  TParamSet DipSet;        // set selected by the DIP switches, read from the device only
  uint16_t Mode = 1;       // register 22: 0 = DIP settings active; 1 for data from a file
  std::array<char, 16> SensorText{};
  uint8_t CharRange = 0, CharInput = 0;
  std::array<TCharPoint, 21> CharTable{};
  float OutBegin = 0.0f, OutEnd = 0.0f;
};

// The one record of the program.
TDeviceRecord& DeviceRecord();
