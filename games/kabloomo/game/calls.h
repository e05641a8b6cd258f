// What the play code calls in the rest of the game: the shell's play values
// and controls, the screens' drawing queue, lines and dirty tiles, the sound
// effects and the settings. Each is defined by the part of the game that
// owns it.
#pragma once

#include <cstdint>

#include "field_object.h"

class ZQControlsBase;

namespace kabloomo {

// --- the shell ---------------------------------------------------------------------
// The shell's values that play reads and writes; a new game zeroes them.
struct ShellPlayValues {
  std::int8_t shotGuard;  // frames during which the slingshot does not fire
  std::uint8_t penAiming;
  std::int16_t lastAimX, lastAimY;  // the last point the stylus aimed at
  std::uint8_t stylusDown;          // a stylus-down message came last
  std::uint16_t stylusX, stylusY;   // its position
  std::uint32_t roundStartTick;     // centiseconds; the stylus waits a second after it
};
ShellPlayValues& ShellPlay();
// The controls object, polled once a frame by the slingshot; null before the
// shell started.
ZQControlsBase* GameControls();
void AppRequestNewState(std::uint16_t state, bool force);

// --- the game screen: drawing queue and dirty tiles (pixels) -------------------
// A blob at alpha 255; without `clip` it is queued with the no-clipping flag.
void QueueBlob(std::uint16_t blobId, std::int16_t x, std::int16_t y, bool clip);
void FlushGamePipe();
// A line `width` pixels thick; style 1 for the aim guide, 0 for the bands.
void DrawThickLine(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1, std::uint16_t colour,
                   std::uint8_t width, std::uint8_t style);
void DirtyMarkLine(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1, std::uint8_t width,
                   std::uint8_t style);
void DirtyMarkRect(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h);
bool DirtyTestRect(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h);
void DirtyMarkAll();
bool DirtyAllMarked();  // the whole screen is to be redrawn

// --- sound effects, by index 0-13 ----------------------------------------------
void AppPlaySound(int index);

// --- the settings record ---------------------------------------------------------
std::uint16_t SettingsUiLanguage();  // 1031, 1033, 1034, 1036, 1040, 1046
bool SettingsShowEggDecorations();
std::uint8_t SettingsAimPointer();  // 0 none, 1 the marker, 2 lines and marker
std::uint8_t SettingsStars();       // 0-2: bursts of 0, 8 or 16 stars
bool SettingsShowFoot();

}  // namespace kabloomo
