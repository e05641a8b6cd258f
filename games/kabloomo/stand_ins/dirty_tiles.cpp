// Stand-in for the game screen's dirty tiles and thick lines: marks and
// lines are recorded, tests are answered from the controls.
#include "calls.h"
#include "stand_in_log.h"

namespace kabloomo {

void DrawThickLine(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1, std::uint16_t colour,
                   std::uint8_t width, std::uint8_t style) {
  stand_in::Record("DrawThickLine", {x0, y0, x1, y1, colour, width, style});
}

void DirtyMarkLine(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1, std::uint8_t width,
                   std::uint8_t style) {
  stand_in::Record("DirtyMarkLine", {x0, y0, x1, y1, width, style});
}

void DirtyMarkRect(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
  stand_in::Record("DirtyMarkRect", {x, y, w, h});
}

bool DirtyTestRect(std::int16_t, std::int16_t, std::int16_t, std::int16_t) { return stand_in::Control().tileDirty; }

void DirtyMarkAll() { stand_in::Record("DirtyMarkAll", {}); }

bool DirtyAllMarked() { return stand_in::Control().allDirty; }

}  // namespace kabloomo
