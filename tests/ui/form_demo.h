// The form demo: a framed form titled in a generated font, on a 240 x 320
// screen of the background colour. Its program writes each form event and
// the form's rectangles to the log file that VUV_FORM_LOG names.
#pragma once

#include <cstdint>

namespace formdemo {

struct Piece {
  int id;
  int width, height;
  std::uint32_t rgb;  // 0xRRGGBB, exact in RGB565
};

// Frame: top-left, top, top-right, right, bottom-right, bottom, bottom-left,
// left, all 8 x 8; then the title bar's left cap, middle and right cap,
// 10 x 16, taller than the corners.
constexpr Piece kPieces[11] = {
    {410, 8, 8, 0xF80000},   {411, 8, 8, 0x00FC00},   {412, 8, 8, 0x0000F8},   {413, 8, 8, 0xF8FC00},
    {414, 8, 8, 0xF800F8},   {415, 8, 8, 0x00FCF8},   {416, 8, 8, 0x800000},   {417, 8, 8, 0x008000},
    {420, 10, 16, 0x404040}, {421, 10, 16, 0x606060}, {422, 10, 16, 0x808080},
};
constexpr std::uint16_t kFont = 100;
constexpr std::uint32_t kInk = 0xF8D040;         // the font's colour
constexpr std::uint32_t kBodyRgb = 0x204080;     // the form's body
constexpr std::uint8_t kBackgroundColourId = 0;  // white
constexpr std::int16_t kContentWidth = 116;
constexpr std::int16_t kContentHeight = 76;

}  // namespace formdemo
