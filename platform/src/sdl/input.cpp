#include "sdl/input.h"

#include "sdl/keys.h"

namespace ce::host {
namespace {

// Rounds toward minus infinity, so a drag just left of or above the window
// reaches the device as -1 and not as 0.
int FloorDiv(int value, int divisor) {
  int q = value / divisor;
  return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

Event Stylus(Event::Kind kind, int x, int y, int scale) {
  Event e;
  e.kind = kind;
  e.x = FloorDiv(x, scale);
  e.y = FloorDiv(y, scale);
  return e;
}

std::vector<Event> Key(const SDL_KeyboardEvent& key) {
  bool capitals = ((key.keysym.mod & KMOD_SHIFT) != 0) != ((key.keysym.mod & KMOD_CAPS) != 0);
  std::optional<DeviceKey> device = TranslateSdlKey(key.keysym.sym, capitals);
  if (!device) return {};
  // Auto-repeat arrives as further key-downs, as a held device key does.
  return KeyEvents(*device, key.type == SDL_KEYDOWN);
}

std::optional<Event> Motion(const SDL_MouseMotionEvent& motion, int scale) {
  if (motion.state & SDL_BUTTON_LMASK) return Stylus(Event::Kind::StylusMove, motion.x, motion.y, scale);
  if (motion.state & SDL_BUTTON_RMASK) {
    Event e = Stylus(Event::Kind::StylusMove, motion.x, motion.y, scale);
    e.rightButton = true;
    return e;
  }
  return std::nullopt;  // a hovering pointer is no stylus
}

}  // namespace

std::vector<Event> TranslateSdlEvent(const SDL_Event& event, int scale) {
  auto one = [](std::optional<Event> e) { return e ? std::vector<Event>{*e} : std::vector<Event>{}; };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return {};
      return one(Stylus(event.type == SDL_MOUSEBUTTONDOWN ? Event::Kind::StylusDown : Event::Kind::StylusUp,
                        event.button.x, event.button.y, scale));
    case SDL_MOUSEMOTION:
      return one(Motion(event.motion, scale));
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return Key(event.key);
    case SDL_QUIT:
      return {Event{Event::Kind::Close}};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return {Event{Event::Kind::Close}};
      return {};
    default:
      return {};
  }
}

}  // namespace ce::host
