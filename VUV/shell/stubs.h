// The engine services the shell calls by name, and the call log that the
// shell's tests keep of them. Every service is real now: graphics and fonts
// (vuv/graphics), controls (vuv/controls.h) and sound (vuv/sound/audio.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ce/types.h"
#include "vuv/graphics/fonts.h"
#include "vuv/graphics/modes.h"
#include "vuv/graphics/screen.h"
#include "vuv/sound/audio.h"
#include "vuv/controls.h"
#include "vuv/status.h"

namespace vuv::stub {

// Every stub call, in order, with its argument where it has one
// ("ZQPauseAudio(1)").
std::vector<std::string>& Calls();
// No calls.
void Reset();

}  // namespace vuv::stub
