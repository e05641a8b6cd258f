// A little-endian reader over outside bytes. Reading past the end yields
// zero and marks the reader short; parsers check that after each record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ce::detail {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint16_t u16() {
    if (!has(2)) return fail(), 0;
    std::uint16_t v = static_cast<std::uint16_t>(data_[at_] | (data_[at_ + 1] << 8));
    at_ += 2;
    return v;
  }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::uint32_t u32() {
    std::uint32_t low = u16();
    return low | (static_cast<std::uint32_t>(u16()) << 16);
  }
  // `units` UTF-16LE units; false (and short) when they are not all there.
  bool text(std::size_t units, std::u16string& out) {
    if (units > (size_ - at_) / 2) return fail(), false;
    out.resize(units);
    for (std::size_t i = 0; i < units; ++i) out[i] = static_cast<char16_t>(u16());
    return true;
  }
  bool shortRead() const { return short_; }
  bool atEnd() const { return at_ == size_; }

 private:
  bool has(std::size_t n) const { return n <= size_ - at_; }
  void fail() { short_ = true; }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool short_ = false;
};

}  // namespace ce::detail
