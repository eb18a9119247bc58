#include "RegisterImage.h"

#include <bit>

namespace sim {

RegisterImage::RegisterImage(std::span<const RegisterBlock> blocks) {
  for (const RegisterBlock& b : blocks) {
    for (uint32_t r = b.first; r < uint32_t{b.first} + b.count; ++r) {
      cells_[static_cast<uint16_t>(r)] = Cell{0, b.access};
    }
  }
}

bool RegisterImage::Readable(uint16_t reg) const {
  auto it = cells_.find(reg);
  return it != cells_.end() && (static_cast<uint8_t>(it->second.access) & 1) != 0;
}

bool RegisterImage::Writable(uint16_t reg) const {
  auto it = cells_.find(reg);
  return it != cells_.end() && (static_cast<uint8_t>(it->second.access) & 2) != 0;
}

uint16_t RegisterImage::Get(uint16_t reg) const {
  auto it = cells_.find(reg);
  return it == cells_.end() ? 0 : it->second.value;
}

void RegisterImage::Set(uint16_t reg, uint16_t value) {
  auto it = cells_.find(reg);
  if (it != cells_.end()) it->second.value = value;
}

uint32_t RegisterImage::GetU32(uint16_t reg) const {
  return (uint32_t{Get(reg)} << 16) | Get(static_cast<uint16_t>(reg + 1));
}

void RegisterImage::SetU32(uint16_t reg, uint32_t value) {
  Set(reg, static_cast<uint16_t>(value >> 16));
  Set(static_cast<uint16_t>(reg + 1), static_cast<uint16_t>(value & 0xFFFF));
}

float RegisterImage::GetFloat(uint16_t reg) const { return std::bit_cast<float>(GetU32(reg)); }

void RegisterImage::SetFloat(uint16_t reg, float value) {
  SetU32(reg, std::bit_cast<uint32_t>(value));
}

std::string RegisterImage::GetText(uint16_t reg, int chars) const {
  std::string text;
  for (int i = 0; i < chars; ++i) {
    const uint16_t word = Get(static_cast<uint16_t>(reg + i / 2));
    const char c = static_cast<char>(i % 2 == 0 ? word >> 8 : word & 0xFF);
    if (c == '\0') break;
    text.push_back(c);
  }
  return text;
}

void RegisterImage::SetText(uint16_t reg, std::string_view text, int chars) {
  for (int i = 0; i < chars; i += 2) {
    auto at = [&](int k) -> uint8_t {
      return k < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[k]) : 0;
    };
    Set(static_cast<uint16_t>(reg + i / 2), static_cast<uint16_t>((at(i) << 8) | at(i + 1)));
  }
}

}  // namespace sim
