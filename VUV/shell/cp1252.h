// Windows-1252, the device's ANSI code page, by table (not by the host's
// locale). The five bytes the code page leaves undefined (81, 8D, 8F, 90,
// 9D) stand for the C1 controls of the same value, both ways.
#pragma once

#include <cstdint>

namespace vuv::shell {

char16_t Cp1252ToUnicode(std::uint8_t byte);
// The byte for a character; false when the code page has none.
bool UnicodeToCp1252(char16_t c, std::uint8_t* byte);

}  // namespace vuv::shell
