// Stand-in for the phases' scoring.
#include "calls.h"
#include "stand_in_log.h"

namespace kabloomo {

void ScoreMatch(std::int16_t popped, std::int16_t dropped, std::int32_t x, std::int32_t y) {
  stand_in::Record("ScoreMatch", {popped, dropped, x, y});
}

}  // namespace kabloomo
