// The per-language texts (kSTR): Windows-1252 bytes ending with a zero byte.
// A resource is outside input, so neither call reads past its end, whether
// the zero byte is there or not.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vuv::shell {

// The bytes before the first zero byte, or all of them.
std::size_t ResourceTextLength(const std::uint8_t* text, std::size_t size);

// The text as UTF-16: at most capacity - 1 characters and a terminator
// (capacity at least 1).
void DecodeResourceText(const std::uint8_t* text, std::size_t size, char16_t* destination, std::size_t capacity);

}  // namespace vuv::shell
