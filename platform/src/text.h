// Conversions between the device's UTF-16 text and the host's UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace ce::detail {

std::string ToUtf8(std::u16string_view text);
// The characters of UTF-16 text; a lone surrogate reads as U+FFFD.
std::u32string CodePoints(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);
// Length of a terminated wide string; null counts as empty.
std::size_t WideLength(const char16_t* text);
std::u16string_view WideView(const char16_t* text);
// ASCII case-insensitive comparison, as the device compares names.
bool EqualNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace ce::detail
