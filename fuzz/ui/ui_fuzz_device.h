// The world of the forms and text fuzz targets: a headless device with the
// graphics layer, a 240 x 320 back buffer, a blob map holding a font at blob
// 100 (glyph widths 0 to 9, one glyph missing), frame and title pieces at
// 410..422, a 0 x 0 blob at 450, a layout table of 32 entries (zero,
// negative and large among them), and hooks that draw blobs clipped into
// the back buffer. Started once per process.
#pragma once

#include <cstdint>

namespace uifuzz {

constexpr std::uint16_t kFont = 100;

void StartOnce();

}  // namespace uifuzz
