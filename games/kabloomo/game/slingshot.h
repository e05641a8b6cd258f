// The player's side of the field: the slingshot turned by keys or pointed at
// with the stylus, firing, the next egg's hop into the sling, the shot's
// flight with its bounces off the side walls, the swept collision that finds
// the free slot beside the egg it meets, the reload, and the aim guide.
#pragma once

#include <cstdint>

#include "field_object.h"

namespace kabloomo {

// The collision radius and the sweep's step, in world units.
constexpr std::int32_t kCollisionRadius = 1568;
constexpr std::int32_t kCollisionStep = 448;

// Only for an angle of 1-179.
void SlingshotInit(FieldObject& slingshot, std::uint32_t kind, std::uint32_t state, std::int16_t angle);
void SlingshotSetAngle(FieldObject& slingshot, std::int16_t angle);
void SlingshotAimAt(FieldObject& slingshot, std::int32_t x, std::int32_t y);
void SlingshotUpdate(FieldObject& slingshot);
// Refused without a sound while a shot flies, under the shell's shot guard,
// while a wall moves, or outside phases 2, 3 and 6.
void SlingshotFire(FieldObject& slingshot);
void SlingshotMarkDirty();
void SlingshotDraw(FieldObject& slingshot);

// The shot's flight after its move: the collision, the landing or the
// reflection at a side wall, and the landing under the ceiling of a shot
// that met nothing on its way up.
void ShotFlight(FieldObject& shot);
// What the moving egg met (it then stands in the chosen slot), the creature,
// or null. `guide`: a probe of the aim guide, which ignores the creature.
FieldObject* ShotCollide(FieldObject& egg, bool guide, bool* hit);
// The last part of every landing: the next egg becomes the shot (the bomb
// after a ninth combo) and a new next egg is dealt.
void SlingshotReload();

// Aims at a screen point (pixels).
void AimAtPoint(std::int16_t x, std::int16_t y);
// Once a frame in phases 2, 3 and 6: aims at a stylus-down point not aimed at yet.
void StylusAim();

void AimGuideInit(FieldObject& guide, std::uint32_t kind, std::uint32_t state, std::int32_t x0, std::int32_t y0,
                  std::int16_t angle);
void AimGuideCompute(FieldObject& guide, std::int32_t x0, std::int32_t y0, std::int16_t angle, bool force);
void AimGuideUpdate(FieldObject& guide, std::int32_t x0, std::int32_t y0, std::int32_t x, std::int32_t y,
                    std::int16_t angle);
void AimGuideSetVisible(FieldObject& guide, bool visible);
void AimGuideErase(FieldObject& guide);
void AimGuideDraw(FieldObject& guide);
bool AimGuideIsDirty(FieldObject& guide);

// The guide's stored points (signed 16-bit world units).
struct GuidePoints {
  std::int16_t startX, startY, firstX, firstY, finalX, finalY;
};
GuidePoints AimGuidePoints(const FieldObject& guide);

}  // namespace kabloomo
