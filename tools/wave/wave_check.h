// Whether the engine plays a WAVE file as its maker meant: it reads only the
// rate and the "data" chunk and plays the bytes as mono 8-bit unsigned PCM,
// whatever the format chunk says, so 16-bit, float, stereo or compressed
// samples would play as noise. The tools refuse such files.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace wavetools {

// Empty when the file is mono 8-bit PCM at a rate the engine takes (1 to
// 65535 Hz); else why the engine cannot play it, e.g. "16-bit samples".
std::string WaveRefusal(std::span<const std::uint8_t> bytes);

}  // namespace wavetools
