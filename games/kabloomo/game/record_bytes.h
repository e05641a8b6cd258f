// One walk over a record's fields serves both directions: the same list of
// {offset, field} reads a record from its bytes and writes it back, so the
// reader and the writer cannot drift apart.
#pragma once

#include <cstdint>
#include <type_traits>

#include "field_object.h"

namespace kabloomo::detail {

class LittleEndianReader {
 public:
  explicit LittleEndianReader(const std::uint8_t* in) : in_(in) {}
  template <class T>
  void field(std::uint32_t offset, T& value) {
    static_assert(std::is_integral_v<T>);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(in_[offset + i]) << (8 * i);
    value = static_cast<T>(v);
  }
  void bytes(std::uint32_t offset, std::uint8_t* value, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) value[i] = in_[offset + i];
  }
  void object(std::uint32_t offset, FieldObject& value) { ReadFieldObject(in_ + offset, &value); }

 private:
  const std::uint8_t* in_;
};

class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(std::uint8_t* out) : out_(out) {}
  template <class T>
  void field(std::uint32_t offset, const T& value) {
    static_assert(std::is_integral_v<T>);
    auto v = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) out_[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void bytes(std::uint32_t offset, const std::uint8_t* value, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) out_[offset + i] = value[i];
  }
  void object(std::uint32_t offset, const FieldObject& value) { WriteFieldObject(value, out_ + offset); }

 private:
  std::uint8_t* out_;
};

}  // namespace kabloomo::detail
