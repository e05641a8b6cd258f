// Field objects: everything that moves or is drawn on the play field is one
// 88-byte record whose kind says what it is and whose state what it does.
// Positions, sizes and speeds are signed 32-bit world units: three pixels
// are 256 units, and speeds are units per centisecond.
#pragma once

#include <cstdint>

namespace kabloomo {

enum FieldObjectKind : std::uint32_t {
  kKindNone = 0,  // a free slot of the effects pool
  kKindEgg = 1,
  kKindParticle = 2,
  kKindSprite = 3,
  kKindBanner = 4,
  kKindWall = 5,
  kKindSlingshot = 6,
  kKindGauge = 7,
  kKindScoreCounter = 8,
  kKindScorePopup = 9,
  kKindRoundCounter = 10,
  kKindAimGuide = 11,
};
constexpr std::uint32_t kKindCount = 14;  // the dispatch tables' entries

enum FieldObjectState : std::uint32_t {
  kStateInactive = 0,  // neither updated nor drawn
  kStateIdle = 1,
  kStateAttached = 2,  // an egg hanging in the field
  kStateHidden = 4,    // an egg of the row above the field: anchors it, never drawn
  kStateFlying = 5,    // the shot
  kStateWallMoving = 6,
  kStateLoaded = 7,   // the shot in the sling, or the next egg waiting
  kStateHopping = 8,  // the next egg on its way to the sling
  kStateCreature = 9,
  kStateGauge = 10,
  kStateCounter = 11,
  kStateShown = 12,
  kStatePopup = 13,
  kStateFalling = 14,
  kStateTimedBanner = 15,
  kStateCarried = 16,
  kStateCountdown = 17,
};
constexpr std::uint32_t kStateCount = 18;

constexpr std::int16_t kNoLink = -1;

// The in-memory record. Bytes 68-87 mean something different for each kind;
// they are kept as the record's own little-endian bytes and read through the
// accessors below, each named for its field.
struct FieldObject {
  std::uint32_t kind;
  std::uint32_t state;
  std::uint16_t regionMask;   // the areas the object's box touched when last marked
  std::int32_t prevX, prevY;  // the slingshot: pivot
  std::int32_t x, y;          // left and top edge; the slingshot: arm end
  std::int32_t targetX, targetY;
  std::int32_t width, height;
  std::int32_t vx, vy;        // positive vy is down
  std::int16_t angle;         // whole degrees
  std::int16_t links[6];      // egg-pool indices: up-left, up-right, right, down-right, down-left, left
  std::uint8_t specific[20];  // bytes 68-87
};

constexpr std::uint32_t kFieldObjectSize = 88;

// Byte offsets of the record, each field following the one before.
namespace field_offset {
constexpr std::uint32_t kKind = 0;
constexpr std::uint32_t kState = kKind + 4;
constexpr std::uint32_t kRegionMask = kState + 4;
constexpr std::uint32_t kReserved10 = kRegionMask + 2;
constexpr std::uint32_t kPrevX = kReserved10 + 2;
constexpr std::uint32_t kPrevY = kPrevX + 4;
constexpr std::uint32_t kX = kPrevY + 4;
constexpr std::uint32_t kY = kX + 4;
constexpr std::uint32_t kTargetX = kY + 4;
constexpr std::uint32_t kTargetY = kTargetX + 4;
constexpr std::uint32_t kWidth = kTargetY + 4;
constexpr std::uint32_t kHeight = kWidth + 4;
constexpr std::uint32_t kVx = kHeight + 4;
constexpr std::uint32_t kVy = kVx + 4;
constexpr std::uint32_t kAngle = kVy + 4;
constexpr std::uint32_t kLinks = kAngle + 2;
constexpr std::uint32_t kReserved66 = kLinks + 12;
constexpr std::uint32_t kSpecific = kReserved66 + 2;
constexpr std::uint32_t kEnd = kSpecific + 20;
static_assert(kRegionMask == 8 && kPrevX == 12 && kX == 20 && kTargetX == 28 && kWidth == 36 && kVx == 44);
static_assert(kAngle == 52 && kLinks == 54 && kReserved66 == 66 && kSpecific == 68 && kEnd == kFieldObjectSize);
}  // namespace field_offset

// The 88 bytes of the record, little-endian; reserved bytes are written 0.
void WriteFieldObject(const FieldObject& object, std::uint8_t* out);
void ReadFieldObject(const std::uint8_t* in, FieldObject* object);

// --- kind-specific fields, by their record offset -----------------------------------

std::uint32_t SpecificU32(const FieldObject& o, int offset);
std::uint16_t SpecificU16(const FieldObject& o, int offset);
std::uint8_t SpecificU8(const FieldObject& o, int offset);
void SetSpecificU32(FieldObject& o, int offset, std::uint32_t value);
void SetSpecificU16(FieldObject& o, int offset, std::uint16_t value);
void SetSpecificU8(FieldObject& o, int offset, std::uint8_t value);

// Eggs.
inline std::uint32_t EggColour(const FieldObject& o) { return SpecificU32(o, 68); }
inline std::uint32_t EggSpecial(const FieldObject& o) { return SpecificU32(o, 72); }
inline std::int8_t EggShakeTimer(const FieldObject& o) { return static_cast<std::int8_t>(SpecificU8(o, 76)); }
inline std::uint8_t EggShaking(const FieldObject& o) { return SpecificU8(o, 77); }
inline std::int8_t EggDecorationX(const FieldObject& o) { return static_cast<std::int8_t>(SpecificU8(o, 78)); }
inline std::int8_t EggDecorationY(const FieldObject& o) { return static_cast<std::int8_t>(SpecificU8(o, 79)); }
inline std::int8_t EggJitterX(const FieldObject& o) { return static_cast<std::int8_t>(SpecificU8(o, 80)); }
inline std::int8_t EggJitterY(const FieldObject& o) { return static_cast<std::int8_t>(SpecificU8(o, 81)); }
inline void SetEggColour(FieldObject& o, std::uint32_t v) { SetSpecificU32(o, 68, v); }
inline void SetEggSpecial(FieldObject& o, std::uint32_t v) { SetSpecificU32(o, 72, v); }
inline void SetEggShakeTimer(FieldObject& o, int v) { SetSpecificU8(o, 76, static_cast<std::uint8_t>(v)); }
inline void SetEggShaking(FieldObject& o, std::uint8_t v) { SetSpecificU8(o, 77, v); }
inline void SetEggDecoration(FieldObject& o, int x, int y) {
  SetSpecificU8(o, 78, static_cast<std::uint8_t>(x));
  SetSpecificU8(o, 79, static_cast<std::uint8_t>(y));
}
inline void SetEggJitter(FieldObject& o, int x, int y) {
  SetSpecificU8(o, 80, static_cast<std::uint8_t>(x));
  SetSpecificU8(o, 81, static_cast<std::uint8_t>(y));
}

// Sprites and particles: the frame. A countdown sprite keeps its
// centiseconds (signed) at 72.
inline std::uint32_t SpriteFrame(const FieldObject& o) { return SpecificU32(o, 68); }
inline void SetSpriteFrame(FieldObject& o, std::uint32_t v) { SetSpecificU32(o, 68, v); }
inline std::int16_t SpriteCountdown(const FieldObject& o) { return static_cast<std::int16_t>(SpecificU16(o, 72)); }
inline void SetSpriteCountdown(FieldObject& o, int v) { SetSpecificU16(o, 72, static_cast<std::uint16_t>(v)); }

// Banners: a countdown in seconds (signed), the frame, the visible flag.
inline std::int16_t BannerCountdown(const FieldObject& o) { return static_cast<std::int16_t>(SpecificU16(o, 68)); }
inline std::uint32_t BannerFrame(const FieldObject& o) { return SpecificU32(o, 72); }
inline std::uint8_t BannerVisible(const FieldObject& o) { return SpecificU8(o, 76); }
inline void SetBannerCountdown(FieldObject& o, int v) { SetSpecificU16(o, 68, static_cast<std::uint16_t>(v)); }
inline void SetBannerFrame(FieldObject& o, std::uint32_t v) { SetSpecificU32(o, 72, v); }
inline void SetBannerVisible(FieldObject& o, std::uint8_t v) { SetSpecificU8(o, 76, v); }

// Counters: the shown value, the value, and (popup) the frames left.
inline std::uint32_t CounterShown(const FieldObject& o) { return SpecificU32(o, 68); }
inline std::uint32_t CounterValue(const FieldObject& o) { return SpecificU32(o, 72); }
inline std::uint16_t CounterFramesLeft(const FieldObject& o) { return SpecificU16(o, 76); }
inline void SetCounterShown(FieldObject& o, std::uint32_t v) { SetSpecificU32(o, 68, v); }
inline void SetCounterValue(FieldObject& o, std::uint32_t v) { SetSpecificU32(o, 72, v); }
inline void SetCounterFramesLeft(FieldObject& o, std::uint16_t v) { SetSpecificU16(o, 76, v); }

// The gauge: style, target and shown fill, step (world units), fill speed.
inline std::uint32_t GaugeStyle(const FieldObject& o) { return SpecificU32(o, 68); }
inline std::int32_t GaugeTarget(const FieldObject& o) { return static_cast<std::int32_t>(SpecificU32(o, 72)); }
inline std::int32_t GaugeShown(const FieldObject& o) { return static_cast<std::int32_t>(SpecificU32(o, 76)); }
inline std::int32_t GaugeStep(const FieldObject& o) { return static_cast<std::int32_t>(SpecificU32(o, 80)); }
inline std::uint16_t GaugeSpeed(const FieldObject& o) { return SpecificU16(o, 84); }
inline void SetGaugeStyle(FieldObject& o, std::uint32_t v) { SetSpecificU32(o, 68, v); }
inline void SetGaugeTarget(FieldObject& o, std::int32_t v) { SetSpecificU32(o, 72, static_cast<std::uint32_t>(v)); }
inline void SetGaugeShown(FieldObject& o, std::int32_t v) { SetSpecificU32(o, 76, static_cast<std::uint32_t>(v)); }
inline void SetGaugeStep(FieldObject& o, std::int32_t v) { SetSpecificU32(o, 80, static_cast<std::uint32_t>(v)); }
inline void SetGaugeSpeed(FieldObject& o, std::uint16_t v) { SetSpecificU16(o, 84, v); }

// The aim guide: its needs-redraw flag.
inline std::uint8_t AimGuideNeedsRedraw(const FieldObject& o) { return SpecificU8(o, 80); }
inline void SetAimGuideNeedsRedraw(FieldObject& o, std::uint8_t v) { SetSpecificU8(o, 80, v); }

}  // namespace kabloomo
