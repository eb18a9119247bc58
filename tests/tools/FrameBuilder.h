#pragma once
// Answers as the master hands them to a handler: address, function, byte
// count, register data, two CRC bytes (the handlers never look at those).
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

struct TAnswerFrame {
  std::vector<uint8_t> Bytes;
  const uint8_t* data() const { return Bytes.data(); }
  int length() const { return static_cast<int>(Bytes.size()); }

  // Function 3 answer with the given register words.
  static TAnswerFrame Read(std::initializer_list<uint16_t> words) {
    TAnswerFrame f{{68, 3, static_cast<uint8_t>(2 * words.size())}};
    for (uint16_t w : words) {
      f.Bytes.push_back(static_cast<uint8_t>(w >> 8));
      f.Bytes.push_back(static_cast<uint8_t>(w));
    }
    f.Bytes.push_back(0);
    f.Bytes.push_back(0);
    return f;
  }
  // Exception answer to function 3.
  static TAnswerFrame Exception(uint8_t code) { return TAnswerFrame{{68, 0x83, code, 0, 0}}; }
};

// The two register words of a single, high word first.
inline uint16_t FloatHi(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  return static_cast<uint16_t>(u >> 16);
}
inline uint16_t FloatLo(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  return static_cast<uint16_t>(u);
}
