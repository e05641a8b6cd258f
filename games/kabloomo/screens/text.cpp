// Resource texts drawn with a shadow two pixels down and right, alone or
// followed by a number.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "screens.h"
#include "vuv/graphics/fonts.h"
#include "vuv/mapped_resource.h"

namespace kabloomo {
namespace {

// Fetches a string into a fixed stack buffer, appends a number where one is wanted, and draws the
// result twice. The public drawing routines differ only in how they build the text, and all of
// them end in DrawShadowed. JoinTextNumber shortens the text rather than the number. No text is
// kept between calls.
void DrawShadowed(const char16_t* text, std::int16_t x, std::int16_t y, std::uint8_t align, std::int16_t font,
                  std::uint8_t colour, std::uint8_t shadow) {
  ZQSetFont(font);
  // The shadow goes first so that the text covers it where they overlap.
  ZQDrawText(text, static_cast<std::int16_t>(x + 2), static_cast<std::int16_t>(y + 2), align, shadow);
  ZQDrawText(text, x, y, align, colour);
  ZQRestoreFont();
}

}  // namespace

void GetResourceText(std::uint16_t id, char16_t* buffer, int capacity) {
  if (capacity <= 0) return;
  // Emptied beforehand, so a lookup that writes nothing leaves an empty text; the last cell is
  // closed afterwards in case the string fills the buffer.
  buffer[0] = 0;
  ZQGetResourceString(id, buffer, static_cast<std::uint32_t>(capacity));
  buffer[capacity - 1] = 0;
}

void JoinTextNumber(const char16_t* text, std::int32_t number, bool twoDigits, char16_t* out, int capacity) {
  char digits[16];
  std::snprintf(digits, sizeof digits, twoDigits ? "%02d" : " %d", static_cast<int>(number));
  int digitCount = static_cast<int>(std::strlen(digits));
  // With capacity 31 and number 1234, " 1234" takes 5 characters and leaves 25 for the text: 30 in
  // all, plus the terminator.
  int room = std::max(0, capacity - 1 - digitCount);
  int n = 0;
  while (n < room && text[n]) {
    out[n] = text[n];
    ++n;
  }
  // The capacity test matters only when the digits alone are too long: capacity 4 keeps " 12" of "
  // 1234". The capacity must be at least 1, as the terminator is written regardless.
  for (int i = 0; i < digitCount && n < capacity - 1; ++i) out[n++] = static_cast<char16_t>(digits[i]);
  out[n] = 0;
}

void DrawShadowText(std::uint16_t id, std::int16_t x, std::int16_t y, std::uint8_t align, std::int16_t font,
                    std::uint8_t colour, std::uint8_t shadow) {
  char16_t text[kTextCapacity];
  GetResourceText(id, text, kTextCapacity);
  DrawShadowed(text, x, y, align, font, colour, shadow);
}

void DrawShadowTextNumber(std::uint16_t id, std::int32_t number, std::int16_t x, std::int16_t y, std::uint8_t align,
                          std::int16_t font, std::uint8_t colour, std::uint8_t shadow) {
  char16_t text[kNumberTextCapacity], joined[kNumberTextCapacity];
  GetResourceText(id, text, kNumberTextCapacity);
  JoinTextNumber(text, number, false, joined, kNumberTextCapacity);
  DrawShadowed(joined, x, y, align, font, colour, shadow);
}

void DrawShadowTextTwoDigits(std::uint16_t id, std::int32_t number, std::int16_t x, std::int16_t y, std::uint8_t align,
                             std::int16_t font, std::uint8_t colour, std::uint8_t shadow) {
  char16_t text[kNumberTextCapacity], joined[kNumberTextCapacity];
  GetResourceText(id, text, kNumberTextCapacity);
  JoinTextNumber(text, number, true, joined, kNumberTextCapacity);
  DrawShadowed(joined, x, y, align, font, colour, shadow);
}

}  // namespace kabloomo
