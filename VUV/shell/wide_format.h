// printf for wide text, as the device's wide runtime formats it: %d %i %u %o
// %x %X %c %s %S %%, with the flags - 0 + space #, a width and a precision
// (numbers or *), and the lengths h, hh, l, ll. %s (and %ls) take a wide
// string, %S (and %hs) a narrow one; null prints "(null)".
#pragma once

#include <cstdarg>
#include <cstddef>

namespace vuv::shell {

// Writes at most capacity - 1 characters and a terminator (nothing when
// capacity is 0); answers the length written. What does not fit is cut.
std::size_t FormatWide(char16_t* out, std::size_t capacity, const char16_t* format, std::va_list args);

}  // namespace vuv::shell
