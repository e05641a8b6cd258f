// Stand-ins for the engine services that later work builds: the input
// controls (stub_controls.cpp), the screen surface, its layout and the
// graphics modes (stub_graphics.cpp), fonts (stub_fonts.cpp) and sound
// (stub_sound.cpp); the geometry and the colour table here stand for the
// screen layout record and the screen's colour table. The shell calls them by
// their names; each answers a success (or what a test asks for), records its
// call, and does nothing else. The screen geometry can be set, so that the pen
// conversion can be tested under scaling. A service that arrives replaces its
// file here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ce/types.h"
#include "vuv/status.h"

struct ZQModeDescriptor;

// Input controls (stub_controls.cpp).
ZQStatus ZQStartControls();
ZQStatus ZQStopControls();
ZQStatus ZQFreezeControls();
// Screen surface and layout (stub_graphics.cpp).
ZQStatus ZQStartGraphicsLayer();
ZQStatus ZQStopGraphicsLayer();
ZQStatus ZQLayoutScreen(std::uint8_t onlyIfUnset);
ZQStatus ZQDrawBorders();
ZQStatus ZQSetPaintDC(ce::HDC dc);
std::int16_t ZQGetScreenHeight();
ZQStatus ZQDeleteScaledBuffer();
// Fonts (stub_fonts.cpp).
ZQStatus ZQStartFonts();
ZQStatus ZQStopFonts();
// Graphics modes (stub_graphics.cpp): no candidate passes (-17), the outputs
// say none (99).
ZQStatus ZQChooseGraphicsMode(std::int16_t count, const ZQModeDescriptor* candidates, std::int16_t* modeId,
                              std::int16_t* index, std::int16_t* firstPassing, std::int16_t* firstUsable);
// Sound (stub_sound.cpp).
ZQStatus ZQStartAudio();
ZQStatus ZQStopAudio();
ZQStatus ZQPauseAudio(std::uint8_t resume);
ZQStatus ZQUpdateAudio();

namespace vuv::stub {

// The screen layout record's fields that the shell reads.
struct ScreenGeometry {
  std::int16_t originX = 0;
  std::int16_t originY = 0;
  std::int16_t physicalWidth = 240;
  std::int16_t visibleHeight = 268;
  std::int16_t logicalHeight = 268;
  std::uint32_t scale = 2048;  // 2048 = 1.0
  std::uint8_t scaling = 0;
};
ScreenGeometry& Geometry();

// The colour table: 256 entries of {red, green, blue}, in the order of the
// Palm OS 8-bit system palette.
const std::array<std::array<std::uint8_t, 3>, 256>& ColourTable();

// Every stub call, in order, with its argument where it has one
// ("ZQPauseAudio(1)").
std::vector<std::string>& Calls();
// The stub `name` answers `status` from now on.
void FailWith(const std::string& name, ZQStatus status);
// Defaults again: no failures, no calls, the initial geometry.
void Reset();

}  // namespace vuv::stub
