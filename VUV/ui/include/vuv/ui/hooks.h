// What a program with forms supplies under these names: font metrics and
// the drawing of blobs and fills for the bitmap text, forms, controls and
// menus. The drawing may be queued until AppFlushDrawing; the engine never
// clips, so the program's AppDrawBlob must keep blobs inside the plane.
#pragma once

#include <cstdint>

std::int16_t AppGetFontLineHeight(std::uint16_t font);   // height of one text line
std::int16_t AppGetFontCharSpacing(std::uint16_t font);  // gap added after each glyph
std::int16_t AppGetFontSpaceWidth(std::uint16_t font);   // advance of a space and of a character without a glyph
// The blob with its top-left corner at (x, y), logical screen coordinates;
// alpha 0 draws nothing.
void AppDrawBlob(std::uint16_t blob, std::int16_t x, std::int16_t y, std::uint8_t alpha);
// The rectangle in a screen colour value at opacity 0 (nothing) to 255.
void AppFillRect(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t colour,
                 std::uint16_t alpha);
// Everything the two drawing hooks queued, in order.
void AppFlushDrawing();
