// Little-endian reads from a file image with a sticky error: a read outside
// the image gives 0 and marks the reader bad, and the loader checks the mark
// once per record.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vuv::tracker {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // Whether `count` bytes from `at` lie inside the image (no overflow).
  bool has(std::size_t at, std::size_t count) const { return at <= size_ && count <= size_ - at; }

  std::uint8_t u8(std::size_t at) {
    if (!has(at, 1)) return fail();
    return data_[at];
  }
  std::uint16_t u16le(std::size_t at) {
    if (!has(at, 2)) return fail();
    return static_cast<std::uint16_t>(data_[at] | data_[at + 1] << 8);
  }
  std::uint32_t u32le(std::size_t at) {
    if (!has(at, 4)) return fail();
    return static_cast<std::uint32_t>(u16le(at)) | static_cast<std::uint32_t>(u16le(at + 2)) << 16;
  }
  const std::uint8_t* at(std::size_t offset) const { return data_ + offset; }
  bool bad() const { return bad_; }

 private:
  std::uint8_t fail() {
    bad_ = true;
    return 0;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  bool bad_ = false;
};

}  // namespace vuv::tracker
