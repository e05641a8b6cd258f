// Stand-in for the game's sound effects: records the index played.
#include "calls.h"
#include "stand_in_log.h"

namespace kabloomo {

void AppPlaySound(int index) { stand_in::Record("AppPlaySound", {index}); }

}  // namespace kabloomo
