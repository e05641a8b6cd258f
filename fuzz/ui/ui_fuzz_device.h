// The world of the forms and text fuzz targets: a headless device with the
// graphics layer, a 240 x 320 back buffer, a blob map holding a font at blob
// 100 (glyph widths 0 to 9, one glyph missing), frame and title pieces at
// 410..422, a 0 x 0 blob at 450, a layout table of 32 entries (zero,
// negative and large among them), and hooks that draw blobs clipped into
// the back buffer. Started once per process.
#pragma once

#include <cstdint>

#include "vuv/ui/controls.h"

namespace uifuzz {

constexpr std::uint16_t kFont = 100;

void StartOnce();

// A control of every type for the fuzz targets, standing in for types the
// engine may not build: its size comes from the descriptor, it answers keys
// and pens by its id, and it draws its text.
CFormsControl* MakeControl(std::uint32_t type, CFormsForm* form);

}  // namespace uifuzz
