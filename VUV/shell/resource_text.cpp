/*
 * Finds where a resource's text ends and widens its bytes one by one into a terminated UTF-16
 * buffer.
 */
#include "resource_text.h"

#include <algorithm>

#include "cp1252.h"

namespace vuv::shell {

std::size_t ResourceTextLength(const std::uint8_t* text, std::size_t size) {
  return static_cast<std::size_t>(std::find(text, text + size, 0) - text);
}

void DecodeResourceText(const std::uint8_t* text, std::size_t size, char16_t* destination, std::size_t capacity) {
  // A capacity of 5 leaves 4 characters; 0 would wrap to a huge limit.
  std::size_t length = std::min(ResourceTextLength(text, size), capacity - 1);
  for (std::size_t i = 0; i < length; ++i) destination[i] = Cp1252ToUnicode(text[i]);
  destination[length] = 0;
}

}  // namespace vuv::shell
