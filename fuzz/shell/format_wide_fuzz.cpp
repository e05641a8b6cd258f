// The wide printf on arbitrary formats. The input is the capacity (a byte),
// then the format as UTF-16 units. Every argument is a pointer to one text
// that reads as both a wide and a narrow string, and there are enough of
// them for the conversions a format of at most 8 '%' can ask for (each takes
// at most three: a width, a precision and the value); the conversions of
// numbers read the same slots as numbers. The answer must be the length
// written, terminated within the capacity, and the start of what a large
// buffer gets.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "wide_format.h"

namespace {

std::size_t Format(char16_t* out, std::size_t capacity, const char16_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::size_t n = vuv::shell::FormatWide(out, capacity, format, args);
  va_end(args);
  return n;
}

// "ab" as UTF-16 is also "a" as bytes.
const char16_t kText[] = {u'a', u'b', 0, 0};

std::size_t FormatWithTexts(char16_t* out, std::size_t capacity, const char16_t* format) {
  const char16_t* t = kText;
  return Format(out, capacity, format, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t capacity = data[0];
  std::vector<char16_t> format;
  int percents = 0;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    percents += c == u'%';
    format.push_back(c);
  }
  if (percents > 8) return 0;
  format.push_back(0);
  // Exactly the capacity, so a write past it shows.
  std::vector<char16_t> out(capacity ? capacity : 1, u'\xFFFF');
  const std::size_t n = FormatWithTexts(capacity ? out.data() : nullptr, capacity, format.data());
  constexpr std::size_t kLarge = 1 << 18;  // 8 fields of at most 10000 width and 10000 digits
  std::vector<char16_t> whole(kLarge);
  const std::size_t all = FormatWithTexts(whole.data(), kLarge, format.data());
  if (all >= kLarge || whole[all] != 0) std::abort();
  if (capacity == 0) {
    if (n != 0) std::abort();
    return 0;
  }
  if (n >= capacity || out[n] != 0 || n != std::min(all, capacity - 1)) std::abort();
  for (std::size_t i = 0; i < n; ++i) {
    if (out[i] != whole[i]) std::abort();
  }
  return 0;
}
