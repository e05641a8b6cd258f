// Stand-ins for the engine services that later work builds: the input
// controls (stub_controls.cpp), fonts (stub_fonts.cpp) and sound
// (stub_sound.cpp). The shell calls them by their names; each answers a
// success, records its call, and does nothing else.
// A service that arrives replaces its file here. The screen surface and the
// graphics modes are the graphics layer's (vuv/graphics).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ce/types.h"
#include "vuv/graphics/modes.h"
#include "vuv/graphics/screen.h"
#include "vuv/status.h"

// Input controls (stub_controls.cpp).
ZQStatus ZQStartControls();
ZQStatus ZQStopControls();
ZQStatus ZQFreezeControls();
// Fonts (stub_fonts.cpp).
ZQStatus ZQStartFonts();
ZQStatus ZQStopFonts();
// Sound (stub_sound.cpp).
ZQStatus ZQStartAudio();
ZQStatus ZQStopAudio();
ZQStatus ZQPauseAudio(std::uint8_t resume);
ZQStatus ZQUpdateAudio();

namespace vuv::stub {

// Every stub call, in order, with its argument where it has one
// ("ZQPauseAudio(1)").
std::vector<std::string>& Calls();
// No calls.
void Reset();

}  // namespace vuv::stub
