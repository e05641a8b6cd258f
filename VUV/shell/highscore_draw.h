// Where a high-score table's text goes: ZQDrawText's arguments (alignment 0
// left at x, 1 centred on x, 2 right-aligned at x). Tests record the rows.
#pragma once

#include <cstdint>

namespace vuv::highscore {

using TextDrawer = void (*)(const char16_t* text, std::int16_t x, std::int16_t y, std::uint8_t alignment,
                            std::uint8_t colour);
// Null goes back to the engine's text drawing (ZQDrawText).
void SetTextDrawer(TextDrawer drawer);

}  // namespace vuv::highscore
