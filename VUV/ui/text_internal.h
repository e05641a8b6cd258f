// What the text functions share: the capped text length and the advance of
// one character with its spacing, found with one glyph lookup.
#pragma once

#include <cstdint>

namespace vuv::ui {

constexpr int kMaxTextLength = 32767;

// Characters before the terminator, at most kMaxTextLength; 0 for none.
int TextLength(const char16_t* text);
// The character's advance plus `spacing` when it has a glyph.
int SpacedAdvance(char16_t c, std::uint16_t font, int spacing);

}  // namespace vuv::ui
