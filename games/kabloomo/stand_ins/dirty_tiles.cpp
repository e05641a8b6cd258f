// Stand-in for the game screen's dirty tiles: marks are recorded, tests are
// answered from the controls.
#include "calls.h"
#include "stand_in_log.h"

namespace kabloomo {

void DirtyMarkRect(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
  stand_in::Record("DirtyMarkRect", {x, y, w, h});
}

bool DirtyTestRect(std::int16_t, std::int16_t, std::int16_t, std::int16_t) { return stand_in::Control().tileDirty; }

void DirtyMarkAll() { stand_in::Record("DirtyMarkAll", {}); }

bool DirtyAllMarked() { return stand_in::Control().allDirty; }

}  // namespace kabloomo
