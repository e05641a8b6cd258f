// The engine services the shell starts, stops and calls by name: the screen,
// its graphics modes and fonts (vuv/graphics), sound (vuv/sound) and the
// input controls.
#pragma once

#include "vuv/controls.h"
#include "vuv/graphics/fonts.h"
#include "vuv/graphics/modes.h"
#include "vuv/graphics/screen.h"
#include "vuv/sound/audio.h"
