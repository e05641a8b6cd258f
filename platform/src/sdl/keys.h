// The keyboard as the device's hardware buttons: which host key stands for
// which device virtual key, and what it types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "device_keys.h"

namespace ce::host {

// The device button for an SDL key symbol (an SDL_Keycode); nullopt for keys
// the device does not have. `capitals` (Shift or Caps Lock) picks the case of
// letters.
std::optional<DeviceKey> TranslateSdlKey(std::int32_t symbol, bool capitals);

// One line per key group, for --help.
std::string SdlKeyHelp();

}  // namespace ce::host
