// The game record: the whole game in progress, saved as one record and read
// back on the next start, and the effects pool beside it, which is not saved.
#pragma once

#include <cstddef>
#include <cstdint>

#include "field_object.h"

namespace kabloomo {

constexpr int kFixedObjectCount = 26;
constexpr int kEggPoolSize = 128;
constexpr int kEffectsPoolSize = 32;
constexpr int kQueueSize = 16;
constexpr int kColoursPresentSize = 37;
constexpr int kLevelNameSize = 32;

// The fixed objects: their slot is their identity.
enum FixedObject : int {
  kScoreCounter = 0,
  kRoundCounter = 1,
  kSlingshot = 2,
  kShot = 3,
  kNextEgg = 4,
  kLeftWall = 5,
  kRightWall = 6,
  kCeiling = 7,
  kBottom = 8,
  kGauge = 9,
  kCreature = 10,
  kAlarmSprite = 11,
  kReactionSprite = 12,
  kAimMarker = 13,
  kCarriedEgg = 14,
  kGuideBanner = 15,
  kMultiplierBanner = 16,
  kAimGuide = 17,
  kFoot = 18,
  kPouchSprite = 19,
  kMessageBanner1 = 20,  // the combo number, the creature warning, round cleared
  kMessageBanner2 = 21,  // the combo word
  kDecorationBanner16 = 22,
  kSlingshotFrame = 23,
  kDecorationBanner2 = 24,
  kDecorationBanner3 = 25,
};

struct QueueEntry {
  std::uint32_t colour;
  std::uint32_t special;
};

struct GameRecord {
  std::uint32_t checksum;
  std::uint32_t gameType;  // 1 Stomped (levels), 0 Endless
  std::uint32_t difficulty;
  std::uint32_t phase;  // 1-8
  std::uint8_t danger;
  FieldObject fixed[kFixedObjectCount];
  FieldObject eggs[kEggPoolSize];
  std::uint8_t visitMarks[kEggPoolSize];
  QueueEntry queue[kQueueSize];
  std::uint32_t coloursPresent[kColoursPresentSize];
  std::uint16_t nextQueueEntry;
  std::uint16_t queueLength;
  std::uint16_t combo;
  std::uint16_t liveEggs;
  std::uint16_t floodSize;
  std::uint16_t rowsMade;
  std::uint16_t colourCount;
  std::uint16_t attachedLeft;
  std::uint32_t dt;        // centiseconds since the last frame
  std::uint32_t csStamp;   // centisecond stamp of the last frame
  std::uint32_t ds;        // whole seconds since the last frame
  std::uint32_t secStamp;  // second stamp of the last frame
  std::uint32_t secondsPlayed;
  std::uint16_t dangerSeconds;
  std::uint16_t endlessTimerUnits;
  std::uint32_t frameCounter;
  std::int16_t multiplier;      // 0 or 2-4
  std::int16_t bonusFactor;     // 0, 5, 10, 15
  std::int16_t shakeChance;     // out of 1024
  std::int32_t boxLeast[2];     // least x, y of the eggs last popped and dropped
  std::int32_t boxGreatest[2];  // greatest x, y
  std::uint8_t lucky;
  std::uint8_t shotInFlight;
  std::uint8_t creatureWarned;
  std::uint8_t ceilingSoundPending;
  std::int16_t bestCombo;
  std::uint16_t babiesHatched;
  std::uint16_t creaturesHit;
  std::uint16_t levelName[kLevelNameSize];  // one character per byte value, zero-terminated
  std::uint8_t instructionsPage;            // 0-2
};

constexpr std::size_t kGameRecordSize = 14248;

// The record's bytes, little-endian, reserved bytes 0.
void WriteGameRecord(const GameRecord& record, std::uint8_t* out);
// False when `size` is not the record's size (nothing is read then).
bool ReadGameRecord(const std::uint8_t* in, std::size_t size, GameRecord* record);

// Whether every field that the game uses as an index, a table entry or a
// divisor holds a value it can use: a record with a valid checksum that
// fails this is damaged. Positions, sizes and speeds must also lie in a range
// that no arithmetic of the field can overflow.
bool GameRecordFieldsValid(const GameRecord& record);

// --- the process-global game -----------------------------------------------------

GameRecord& Game();
FieldObject* Effects();  // the 32 effects slots

inline FieldObject& Fixed(int index) { return Game().fixed[index]; }
inline FieldObject& PoolEgg(int index) { return Game().eggs[index]; }
// The egg-pool index of an object of the pool, or -1.
int EggPoolIndex(const FieldObject& object);
bool IsFixed(const FieldObject& object, FixedObject which);

// Zeroes the game record and the effects pool.
void ClearPlayState();

}  // namespace kabloomo
