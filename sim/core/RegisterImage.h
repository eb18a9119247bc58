#pragma once
// The holding registers of one simulated transmitter: which registers exist,
// how the master may use them, and their current values.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace sim {

enum class Access : uint8_t { kRead = 1, kWrite = 2, kReadWrite = 3 };

// One row of a model's register map: `count` registers from `first` on.
struct RegisterBlock {
  uint16_t first;
  uint16_t count;
  Access access;
  const char* content;  // what the block holds, for the documentation and messages
};

class RegisterImage {
 public:
  struct Cell {
    uint16_t value = 0;
    Access access = Access::kReadWrite;
  };

  explicit RegisterImage(std::span<const RegisterBlock> blocks);

  bool Has(uint16_t reg) const { return cells_.count(reg) != 0; }
  bool Readable(uint16_t reg) const;
  bool Writable(uint16_t reg) const;
  // Takes a register out of the map (an older device without it).
  void Remove(uint16_t reg) { cells_.erase(reg); }
  // Puts a register into the map (value 0) unless it is there already.
  void Add(uint16_t reg, Access access) { cells_.try_emplace(reg, Cell{0, access}); }

  // Getters give 0 for registers the model does not have; setters ignore them,
  // so shared behaviour can fill what a model has and skip what it lacks.
  uint16_t Get(uint16_t reg) const;
  void Set(uint16_t reg, uint16_t value);
  uint8_t Low(uint16_t reg) const { return static_cast<uint8_t>(Get(reg) & 0xFF); }
  uint8_t High(uint16_t reg) const { return static_cast<uint8_t>(Get(reg) >> 8); }

  // 32-bit numbers and IEEE-754 singles take two registers, high word first.
  uint32_t GetU32(uint16_t reg) const;
  void SetU32(uint16_t reg, uint32_t value);
  float GetFloat(uint16_t reg) const;
  void SetFloat(uint16_t reg, float value);

  // Text, one character per byte, high byte first, NUL-padded to `chars`.
  std::string GetText(uint16_t reg, int chars) const;
  void SetText(uint16_t reg, std::string_view text, int chars);

  const std::map<uint16_t, Cell>& Cells() const { return cells_; }

 private:
  std::map<uint16_t, Cell> cells_;
};

}  // namespace sim
