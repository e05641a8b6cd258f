// SDL input as device input: the mouse is the stylus, the keyboard the
// hardware buttons, closing the window the device's close request.
#pragma once

#include <SDL.h>

#include <optional>

#include "host.h"

namespace ce::host {

// The device event for an SDL event, or nullopt for events the device does
// not see. Mouse positions are window pixels divided by `scale`, rounded down.
std::optional<Event> TranslateSdlEvent(const SDL_Event& event, int scale);

}  // namespace ce::host
