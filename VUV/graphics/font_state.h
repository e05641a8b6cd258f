// The fonts' process-global state: the slot table and the stack of fonts
// that ZQSetFont replaced.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ce/gdi.h"

namespace vuv::graphics {

constexpr int kFontSlots = 16;
constexpr int kFontStackDepth = 16;

struct FontState {
  std::unique_ptr<ce::HFONT[]> table;  // kFontSlots entries while the fonts run
  std::array<ce::HGDIOBJ, kFontStackDepth> stack{};
  std::int16_t depth = 0;
};

FontState& Fonts();

}  // namespace vuv::graphics
