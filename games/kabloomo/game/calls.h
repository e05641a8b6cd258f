// What the field objects call in the rest of the game: the slingshot and
// the shot, the walls, scoring, the screens' drawing queue and dirty tiles,
// the sound effects and the settings. Each is defined by the part of the
// game that owns it.
#pragma once

#include <cstdint>

#include "field_object.h"

namespace kabloomo {

// --- slingshot, aim guide and shot -------------------------------------------
void SlingshotUpdate(FieldObject& slingshot);
void SlingshotDraw(FieldObject& slingshot);
void SlingshotMarkDirty();
// The shot's flight after its move: the collision step, the landing or the
// reflection at a side wall.
void ShotFlight(FieldObject& shot);
// The last part of every landing: the next egg becomes the shot (the bomb
// after a ninth combo) and a new next egg is dealt.
void SlingshotReload();
void AimGuideCompute(FieldObject& guide, std::int32_t x0, std::int32_t y0, std::int16_t angle, bool force);
void AimGuideDraw(FieldObject& guide);

// --- walls -------------------------------------------------------------------
void WallUpdate(FieldObject& wall);
void WallDraw(FieldObject& wall);
// Moves the side walls apart (dx > 0) or together, or the ceiling and the
// foot by dy, at `speed` world units per centisecond.
void ShiftWalls(std::int32_t dx, std::int32_t dy, std::int32_t speed);

// --- scoring -----------------------------------------------------------------
void ScoreMatch(std::int16_t popped, std::int16_t dropped, std::int32_t x, std::int32_t y);

// --- the game screen: drawing queue and dirty tiles (pixels) -------------------
// A blob at alpha 255; without `clip` it is queued with the no-clipping flag.
void QueueBlob(std::uint16_t blobId, std::int16_t x, std::int16_t y, bool clip);
void FlushGamePipe();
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

}  // namespace kabloomo
