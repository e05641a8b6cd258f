// SDL input as device input: the mouse is the stylus, the keyboard the
// hardware buttons, closing the window the device's close request.
#pragma once

#include <SDL.h>

#include <vector>

#include "host.h"

namespace ce::host {

// The device events for an SDL event, in order: none for events the device
// does not see, several for a key whose device button sends several. Mouse
// positions are window pixels divided by `scale`, rounded down.
std::vector<Event> TranslateSdlEvent(const SDL_Event& event, int scale);

}  // namespace ce::host
