// The colour table, built by its rule, and the nearest colour id.
#include "vuv/graphics/colour.h"
#include "vuv/system.h"

namespace vuv::graphics {
namespace {

constexpr std::uint8_t Level(int digit) { return static_cast<std::uint8_t>(255 - 51 * digit); }

constexpr std::array<ce::COLORREF, 256> BuildTable() {
  std::array<ce::COLORREF, 256> t{};
  for (int id = 0; id < 215; ++id) {
    int half = id / 108, j = id % 108, red = j / 18, k = j % 18, blue = 3 * half + k / 6, green = k % 6;
    t[id] = ce::RGB(Level(red), Level(green), Level(blue));
  }
  constexpr std::uint8_t kGreys[10] = {0x11, 0x22, 0x44, 0x55, 0x77, 0x88, 0xAA, 0xBB, 0xDD, 0xEE};
  for (int i = 0; i < 10; ++i) t[215 + i] = ce::RGB(kGreys[i], kGreys[i], kGreys[i]);
  t[225] = ce::RGB(0xC0, 0xC0, 0xC0);
  t[226] = ce::RGB(0x80, 0, 0);
  t[227] = ce::RGB(0x80, 0, 0x80);
  t[228] = ce::RGB(0, 0x80, 0);
  t[229] = ce::RGB(0, 0x80, 0x80);
  // The palette's unused slots: nearly black, so that a search for black
  // still finds 255.
  for (int id = 230; id < 255; ++id) t[id] = ce::RGB(0, 0, 1);
  t[255] = ce::RGB(0, 0, 0);
  return t;
}

constexpr std::array<ce::COLORREF, 256> kTable = BuildTable();

}  // namespace

const std::array<ce::COLORREF, 256>& ColourTable() { return kTable; }

}  // namespace vuv::graphics

std::uint8_t ZQNearestColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return ZQNearestPaletteIndex((static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) | blue);
}
