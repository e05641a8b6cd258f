/*
 * Expands a hardware button into host key events: the action key gives VK_ACTION then Enter when
 * pressed, and the reverse when released.
 */
#include "device_keys.h"

namespace ce::host {

std::vector<Event> KeyEvents(const DeviceKey& key, bool down) {
  Event main{down ? Event::Kind::KeyDown : Event::Kind::KeyUp};
  main.key = key.key;
  if (down) main.character = key.character;
  if (!key.firstKey) return {main};
  Event first{main.kind};
  first.key = key.firstKey;
  return down ? std::vector<Event>{first, main} : std::vector<Event>{main, first};
}

}  // namespace ce::host
