// Eggs: colours, specials and their pictures, the hexagonal links, popping
// groups of one colour, dropping what no longer hangs from the hidden row,
// combos and the bomb, shaking eggs, the bonus items and dealing.
#pragma once

#include <cstdint>

#include "field_object.h"
#include "game_record.h"

namespace kabloomo {

// Colours 1-17 are dealt and count as present; 18 and 19 come only from
// levels; 20 stands for a random present colour.
constexpr std::uint32_t kColourShell = 21;
constexpr std::uint32_t kColourMarker = 22;
constexpr std::uint32_t kColourMarkerLanding = 23;
constexpr std::uint32_t kColourBomb = 24;
constexpr std::uint32_t kColourRandom = 20;
constexpr std::uint32_t kLastPlainColour = 17;

enum Special : std::uint32_t {
  kSpecialNone = 0,
  kSpecialGuide = 25,
  kSpecialMultiplier2 = 26,
  kSpecialMultiplier4 = 28,
  kSpecialLift = 29,
  kSpecialWider = 30,
  kSpecialNarrower = 31,
  kSpecialPoints5 = 32,
  kSpecialPoints15 = 34,
  kSpecialDecoration1 = 35,
  kSpecialDecoration2 = 36,
};
constexpr std::uint32_t kEggFrameRows = 37;

// Row r of the egg frame table: blob r - 1 and its size in pixels.
struct EggFrame {
  std::int16_t blobId;
  std::int16_t width, height;
};
EggFrame EggFrameInfo(std::uint32_t row);

// Link offsets in world units (dx, dy), by link number; the opposite link
// is (link + 3) mod 6.
struct LinkOffset {
  std::int32_t dx, dy;
};
LinkOffset EggLinkOffset(int link);

void EggInit(FieldObject& o, std::uint32_t colour, std::uint32_t special, std::uint32_t state, std::int32_t x,
             std::int32_t y, std::int32_t vx, std::int32_t vy, bool link);
void EggLinkNeighbours(FieldObject& egg);
void EggUpdate(FieldObject& egg);
void EggDraw(FieldObject& egg);
// Once per second boundary: perhaps starts one plain attached egg shaking.
void ShakeRoll();
void EggPopOrDrop(FieldObject& egg, bool drop);
int MatchAndPop(FieldObject& egg);
int DropUnattached();
void SpecialEggEffect(FieldObject& egg);
// The next egg to deal: {colour, special}.
QueueEntry NextEggColour();
// One of the colours present, at random; colour 1 when there is none.
std::uint32_t RandomPresentColour();
void EggsSetVelocity(std::int32_t vx, std::int32_t vy);
// The landing of a shot or the bomb; `met` is the egg it met, the creature,
// or none.
void ShotLand(FieldObject* shot, FieldObject* met);

}  // namespace kabloomo
