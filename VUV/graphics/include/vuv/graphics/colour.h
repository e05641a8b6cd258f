// Colours: RGB565 pixels, and the constant table of 256 colour ids in the
// order of the Palm OS 8-bit system palette.
#pragma once

#include <array>
#include <cstdint>

#include "ce/gdi.h"

// The id of the table entry nearest to the colour (squared distance; the
// lowest id wins a tie). Forms and menus convert their stored colours with it.
std::uint8_t ZQNearestColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

namespace vuv::graphics {

// Entry `id` as a GDI colour reference (0x00BBGGRR). With level(d) = 255 -
// 51 d: ids 0..214 are the 6x6x6 cube (red digit, then green, then blue, in
// two halves of 108); 215..224 greys 0x11..0xEE; 225..229 silver, maroon,
// purple, green and teal; 230..254 (0, 0, 1), which is not black; 255 black.
const std::array<ce::COLORREF, 256>& ColourTable();

// An 8-bit red, green, blue triple as an RGB565 pixel: the top 5, 6 and 5 bits.
constexpr std::uint16_t PackRGB565(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<std::uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3));
}
constexpr std::uint16_t PackRGB565(ce::COLORREF colour) {
  return PackRGB565(ce::GetRValue(colour), ce::GetGValue(colour), ce::GetBValue(colour));
}

}  // namespace vuv::graphics
