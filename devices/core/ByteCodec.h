#pragma once
// Field-by-field byte coding. Dataset files store multi-byte values least
// significant byte first; device registers carry them most significant byte
// first. Values are always assembled from single bytes, never by copying
// memory, so the result does not depend on the host's byte order or padding.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

enum class TByteOrder { LittleEndian, BigEndian };

// Appends values to a byte buffer in the chosen byte order.
class TByteWriter {
 public:
  // Room for `capacity` bytes from the start: every payload of the program
  // fits in the default, so an image is one allocation instead of a
  // reallocation for every doubling.
  explicit TByteWriter(TByteOrder order, size_t capacity = 512) : order_(order) {
    bytes_.reserve(capacity);
  }

  void U8(uint8_t v) { bytes_.push_back(v); }
  void Raw(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void U16(uint16_t v) { Put(v, 2); }
  void U32(uint32_t v) { Put(v, 4); }
  void I32(int32_t v) { Put(static_cast<uint32_t>(v), 4); }
  void F32(float v) { Put(std::bit_cast<uint32_t>(v), 4); }
  template <size_t N>
  void Chars(const std::array<char, N>& text) {
    for (char c : text) bytes_.push_back(static_cast<uint8_t>(c));
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  void Put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) {
      const int shift = order_ == TByteOrder::LittleEndian ? 8 * i : 8 * (n - 1 - i);
      bytes_.push_back(static_cast<uint8_t>(v >> shift));
    }
  }
  TByteOrder order_;
  std::vector<uint8_t> bytes_;
};

// Reads values from a byte span in the chosen byte order. Reading past the
// end yields zero bytes and clears Ok(), so a short buffer can never be read
// beyond its bounds.
class TByteReader {
 public:
  TByteReader(std::span<const uint8_t> bytes, TByteOrder order) : bytes_(bytes), order_(order) {}

  uint8_t U8() { return Byte(); }
  uint16_t U16() { return static_cast<uint16_t>(Get(2)); }
  uint32_t U32() { return Get(4); }
  int32_t I32() { return static_cast<int32_t>(Get(4)); }
  float F32() { return std::bit_cast<float>(Get(4)); }
  template <size_t N>
  void Chars(std::array<char, N>& text) {
    for (char& c : text) c = static_cast<char>(Byte());
  }

  bool Ok() const { return ok_; }
  size_t Offset() const { return pos_; }

 private:
  uint8_t Byte() {
    if (pos_ >= bytes_.size()) {
      ok_ = false;
      return 0;
    }
    return bytes_[pos_++];
  }
  uint32_t Get(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      const uint32_t b = Byte();
      const int shift = order_ == TByteOrder::LittleEndian ? 8 * i : 8 * (n - 1 - i);
      v |= b << shift;
    }
    return v;
  }
  std::span<const uint8_t> bytes_;
  TByteOrder order_;
  size_t pos_ = 0;
  bool ok_ = true;
};
