// The host for play: an SDL2 window shows the device screen, the mouse is the
// stylus and the keyboard the hardware buttons.
#pragma once

#include <memory>

#include "host.h"
#include "profile.h"
#include "sdl/keys.h"

namespace ce::host {

// Starts SDL and opens the window for `profile` (its screen size, scale and
// program name). Prints one line on stderr naming the window's size; on
// failure prints why and returns nullptr.
std::unique_ptr<Host> MakeSdlHost(const Profile& profile);

}  // namespace ce::host
