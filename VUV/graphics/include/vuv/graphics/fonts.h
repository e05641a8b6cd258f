// GDI fonts and text: the table of 16 font slots with the eight default
// fonts, a stack of selected fonts so that drawing code can select a font
// and put the previous one back, and single-line text drawn into the
// drawing plane in a colour id.
//
// Every font is selected into the draw DC, so it applies to text drawn into
// the drawing plane. Slots 0..7 hold "Tahoma" at cell heights 14, 14 bold,
// 18, 18 bold, 28, 28 bold, 36 and 36 bold; slots 8..15 start empty.
#pragma once

#include <cstdint>

#include "ce/gdi.h"
#include "vuv/status.h"

// Allocates the empty table (-9 when that fails), empties the stack and
// creates the default fonts; 0. Called by the engine's start.
ZQStatus ZQStartFonts();
// Deletes the fonts of all slots and frees the table; 0.
ZQStatus ZQStopFonts();
ZQStatus ZQCreateDefaultFonts();  // 0

// Replaces the slot's font with one of `height` pixels (the cell), weight
// 700 when bold, else the default; the slot stays empty when creation
// fails. 0, or -1 for a slot outside 0..15 or before the fonts started.
ZQStatus ZQCreateFont(std::int16_t slot, const char16_t* face, std::int16_t height, std::uint8_t bold,
                      std::uint8_t italic);
// The same from a complete font description.
ZQStatus ZQCreateFont(std::int16_t slot, const ce::LOGFONT* font);
// Deletes the slot's font, if any; 0, or -1 for a slot outside 0..15.
ZQStatus ZQDeleteFont(std::int16_t slot);

// Selects font `fontId` (plus 4 when the logical screen is wider than 320
// pixels, so ids 0..3 take the 28- and 36-pixel fonts there) and pushes the
// font it replaces: 0. With 16 entries on the stack nothing is pushed and
// the answer is -1, the new font staying selected. A slot outside 0..15:
// -1 and nothing changes. An empty slot changes no font but still pushes.
ZQStatus ZQSetFont(std::int16_t fontId);
// Selects the slot's font as it is, leaving the stack alone; 0, or -1 for a
// slot outside 0..15.
ZQStatus ZQSwitchFont(std::int16_t slot);
// Pops the stack and selects the font the matching ZQSetFont replaced;
// nothing with an empty stack. 0.
ZQStatus ZQRestoreFont();

// Alignment of ZQDrawText: at x left edge, centre, or right edge.
constexpr std::uint8_t ZQTEXT_LEFT = 0;
constexpr std::uint8_t ZQTEXT_CENTRE = 1;
constexpr std::uint8_t ZQTEXT_RIGHT = 2;

// Draws the terminated text in one line with its top at y, in the colour
// id, with a transparent background; not clipped to its box. 0.
ZQStatus ZQDrawText(const char16_t* text, std::int16_t x, std::int16_t y, std::uint8_t alignment,
                    std::uint8_t colourId);
// Draws STRING `stringId` of the program (its first 255 characters); 0.
ZQStatus ZQDrawStringResource(std::uint16_t stringId, std::int16_t x, std::int16_t y, std::uint8_t alignment,
                              std::uint8_t colourId);
// The height in pixels of "*" in the draw DC's current font.
std::int16_t ZQGetTextHeight();

namespace vuv::graphics {

// The slot's font, or none (also for a slot outside 0..15).
ce::HFONT FontInSlot(std::int16_t slot);

}  // namespace vuv::graphics
