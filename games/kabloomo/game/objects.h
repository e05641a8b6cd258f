// The two object pools, dispatch by kind and state, changed-area marking,
// and one frame's updates and drawing in their fixed orders.
#pragma once

#include <cstdint>

#include "field_object.h"

namespace kabloomo {

// The first free slot of the egg pool (state 0) or the effects pool (kind 0),
// in index order; none when full.
FieldObject* EggAlloc();
FieldObject* EffectAlloc();

// Marks the object's area dirty (forced) and zeroes its 88 bytes.
void ObjectClear(FieldObject& object);
// Zeroes the effects pool and marks the whole screen dirty.
void EffectsClear();

// A state handler wins over the kind's handler; state 0 runs nothing.
void ObjectUpdate(FieldObject& object);
// Nothing in state 0, for a kind without a drawing, or for an egg in phase
// 8; otherwise drawn when the whole screen is marked or a dirty tile lies
// under the object (the aim guide by its own flag and setting).
void ObjectDraw(FieldObject& object);

// Marks the previous and current pixel boxes; without force only when the
// pixel position changed. Stores the region mask of the current box.
void ObjectMarkDirty(FieldObject& object, bool force);
// The same for any object, and the decoration's two boxes for specials 35, 36.
void EggMarkDirty(FieldObject& object, bool force);

void ObjectSetTarget(FieldObject& object, std::int16_t x, std::int16_t y);
void ObjectSetMotion(FieldObject& object, std::int16_t vx, std::int16_t vy, std::uint32_t state);
void ObjectMoveTo(FieldObject& object, std::int32_t x, std::int32_t y);

// a + k * v in 32 bits, wrapping as the device's arithmetic does: a shot
// that never lands keeps flying, and a waiting hop keeps its gravity,
// without overflowing.
std::int32_t AddScaled(std::int32_t a, std::int32_t k, std::int32_t v);
// previous = position; position += dt16 * velocity.
void MoveByVelocity(FieldObject& object, std::int32_t dt16);
// The frame's centiseconds capped at 16.
std::int32_t FrameDt16();

void UpdateAllObjects();
void DrawPlayField();
void DrawAllEggs();

}  // namespace kabloomo
