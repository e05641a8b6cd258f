// The engine's AppButtonMap: the engine's own masks. Weak, so that a game's
// own definition replaces it when the program links, and a program without
// one links all the same.
#include "vuv/controls.h"

[[gnu::weak]] ZQStatus AppButtonMap(std::uint16_t*) { return 2; }
