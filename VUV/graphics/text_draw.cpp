// Text in GDI fonts into the drawing plane: one line aligned at x, STRING
// resources, and the current font's height.
#include "ce/resources.h"
#include "vuv/graphics/colour.h"
#include "vuv/graphics/fonts.h"
#include "vuv/graphics/screen.h"
#include "vuv/system.h"

namespace {

std::size_t Length(const char16_t* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

ZQStatus ZQDrawText(const char16_t* text, std::int16_t x, std::int16_t y, std::uint8_t alignment,
                    std::uint8_t colourId) {
  if (!text) return vuv::status::kOk;
  ce::HDC dc = ZQGetDrawDC();
  ce::SIZE size{};
  // With no fit pointer the extent limit of 0 is ignored and the whole text is measured.
  ce::GetTextExtentExPoint(dc, text, static_cast<int>(Length(text)), 0, nullptr, nullptr, &size);
  int w = size.cx;
  ce::RECT box{x, y, x + w, y + size.cy};
  ce::UINT format = ce::DT_LEFT;
  if (alignment == ZQTEXT_CENTRE) {
    // Halving drops an odd pixel: a width of 51 at x = 120 gives 95 to 145, only 50 wide.
    // DT_NOCLIP keeps the text whole all the same.
    box.left = x - w / 2;
    box.right = x + w / 2;
    format = ce::DT_CENTER;
  } else if (alignment == ZQTEXT_RIGHT) {
    box.left = x - w;
    box.right = x;
    format = ce::DT_RIGHT;
  }
  ce::SetTextColor(dc, vuv::graphics::ColourTable()[colourId]);
  ce::SetBkMode(dc, ce::TRANSPARENT);
  // DT_NOPREFIX draws an ampersand as itself instead of underlining the next character.
  ce::DrawText(dc, text, -1, &box, format | ce::DT_SINGLELINE | ce::DT_NOCLIP | ce::DT_NOPREFIX);
  return vuv::status::kOk;
}

ZQStatus ZQDrawStringResource(std::uint16_t stringId, std::int16_t x, std::int16_t y, std::uint8_t alignment,
                              std::uint8_t colourId) {
  // Zeroed so that a missing resource draws as empty text. Longer strings are cut to 255
  // characters.
  char16_t buffer[256] = {};
  ce::LoadString(ZQGetInstance(), stringId, buffer, 256);
  return ZQDrawText(buffer, x, y, alignment, colourId);
}

std::int16_t ZQGetTextHeight() {
  ce::SIZE size{};
  // The height comes from the font, not from the character, so one character is enough.
  ce::GetTextExtentPoint(ZQGetDrawDC(), u"*", 1, &size);
  return static_cast<std::int16_t>(size.cy);
}
