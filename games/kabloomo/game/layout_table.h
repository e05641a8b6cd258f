// The layout table: 408 signed 16-bit values per screen mode (pixels and
// constants). Every part of the game reads entries by index through the
// table of the current mode.
#pragma once

#include <cstdint>

namespace kabloomo {

struct LayoutTable {
  std::int16_t values[408];
};

extern const LayoutTable kLayoutMode67;  // 240 by 240
extern const LayoutTable kLayoutMode68;  // 240 by 320

const LayoutTable* CurrentLayout();
void SetCurrentLayout(const LayoutTable* table);

// Entry n of the current table.
inline std::int16_t L(int n) { return CurrentLayout()->values[n]; }

}  // namespace kabloomo
