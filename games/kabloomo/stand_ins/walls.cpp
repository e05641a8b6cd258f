// Stand-in for the arena's walls: they are drawn and moved by the arena.
#include "calls.h"
#include "game_record.h"
#include "stand_in_log.h"

namespace kabloomo {

void WallUpdate(FieldObject& wall) {
  stand_in::Record("WallUpdate", {static_cast<std::int32_t>(&wall - Game().fixed)});
}

void WallDraw(FieldObject& wall) { stand_in::Record("WallDraw", {static_cast<std::int32_t>(&wall - Game().fixed)}); }

void ShiftWalls(std::int32_t dx, std::int32_t dy, std::int32_t speed) {
  stand_in::Record("ShiftWalls", {dx, dy, speed});
}

}  // namespace kabloomo
