// The sound interface's volume rules, shared by its files.
#pragma once

#include <cstdint>

namespace vuv::sound {

// Whether the device is the "MotoQ", which keeps every volume at an eighth.
bool IsMotoQ();
// A volume set by the user (0..512), as stored: an eighth on "MotoQ" unless raw.
std::uint16_t StoredVolume(int volume, std::uint8_t raw);
// A stored volume as the user sees it.
std::uint16_t UserVolume(std::uint16_t stored);

}  // namespace vuv::sound
