/*
 * Holds the one game in progress with its effects pool, and converts game records to and from
 * their fixed 14248-byte form. A chain of offsets fixes where each field lies, and one walk over
 * it serves both writing and reading. The rest of the game reaches the shared state by reference
 * through the accessors, so a change made through one is seen by all of them. An object's place in
 * that state is also its identity: pool index and fixed slot are worked out from its address.
 */
#include "game_record.h"

#include <cstring>
#include <functional>

#include "record_bytes.h"

namespace kabloomo {

namespace {

// Byte offsets of the game record, each field following the one before.
namespace off {
constexpr std::uint32_t kChecksum = 0;
constexpr std::uint32_t kGameType = kChecksum + 4;
constexpr std::uint32_t kDifficulty = kGameType + 4;
constexpr std::uint32_t kPhase = kDifficulty + 4;
constexpr std::uint32_t kDanger = kPhase + 4;
// One byte of danger and three reserved bytes, which bring the objects to a multiple of four.
constexpr std::uint32_t kFixed = kDanger + 1 + 3;
constexpr std::uint32_t kEggs = kFixed + kFixedObjectCount * kFieldObjectSize;
constexpr std::uint32_t kReserved13572 = kEggs + kEggPoolSize * kFieldObjectSize;
constexpr std::uint32_t kVisitMarks = kReserved13572 + 128;
constexpr std::uint32_t kQueue = kVisitMarks + kEggPoolSize;
constexpr std::uint32_t kColoursPresent = kQueue + kQueueSize * 8;
constexpr std::uint32_t kNextQueueEntry = kColoursPresent + kColoursPresentSize * 4;
constexpr std::uint32_t kQueueLength = kNextQueueEntry + 2;
constexpr std::uint32_t kCombo = kQueueLength + 2;
constexpr std::uint32_t kLiveEggs = kCombo + 2;
constexpr std::uint32_t kFloodSize = kLiveEggs + 2;
constexpr std::uint32_t kRowsMade = kFloodSize + 2;
constexpr std::uint32_t kColourCount = kRowsMade + 2;
constexpr std::uint32_t kAttachedLeft = kColourCount + 2;
constexpr std::uint32_t kDt = kAttachedLeft + 2;
constexpr std::uint32_t kCsStamp = kDt + 4;
constexpr std::uint32_t kDs = kCsStamp + 4;
constexpr std::uint32_t kSecStamp = kDs + 4;
constexpr std::uint32_t kSecondsPlayed = kSecStamp + 4;
constexpr std::uint32_t kDangerSeconds = kSecondsPlayed + 4;
constexpr std::uint32_t kEndlessTimerUnits = kDangerSeconds + 2;
constexpr std::uint32_t kFrameCounter = kEndlessTimerUnits + 2;
constexpr std::uint32_t kMultiplier = kFrameCounter + 4;
constexpr std::uint32_t kBonusFactor = kMultiplier + 2;
constexpr std::uint32_t kShakeChance = kBonusFactor + 2;
// Two bytes of shakeChance end at 14154; two reserved bytes move the box to 14156, a multiple of
// four.
constexpr std::uint32_t kBox = kShakeChance + 2 + 2;
constexpr std::uint32_t kLucky = kBox + 16;
constexpr std::uint32_t kShotInFlight = kLucky + 1;
constexpr std::uint32_t kCreatureWarned = kShotInFlight + 1;
constexpr std::uint32_t kCeilingSoundPending = kCreatureWarned + 1;
constexpr std::uint32_t kBestCombo = kCeilingSoundPending + 1;
constexpr std::uint32_t kBabiesHatched = kBestCombo + 2;
constexpr std::uint32_t kCreaturesHit = kBabiesHatched + 2;
constexpr std::uint32_t kLevelName = kCreaturesHit + 2;
constexpr std::uint32_t kInstructionsPage = kLevelName + kLevelNameSize * 2;
constexpr std::uint32_t kEnd = kInstructionsPage + 1 + 1;

// The offsets are chained, so resizing one field or pool shifts everything behind it. These checks
// turn such a shift into a build error, as older saved records would no longer line up. For
// example, the eggs start at 20 + 26 * 88 = 2308 and end at 2308 + 128 * 88 = 13572.
static_assert(kDanger == 16 && kFixed == 20 && kEggs == 2308 && kReserved13572 == 13572);
static_assert(kVisitMarks == 13700 && kQueue == 13828 && kColoursPresent == 13956);
static_assert(kNextQueueEntry == 14104 && kQueueLength == 14106 && kCombo == 14108 && kLiveEggs == 14110);
static_assert(kFloodSize == 14112 && kRowsMade == 14114 && kColourCount == 14116 && kAttachedLeft == 14118);
static_assert(kDt == 14120 && kCsStamp == 14124 && kDs == 14128 && kSecStamp == 14132 && kSecondsPlayed == 14136);
static_assert(kDangerSeconds == 14140 && kEndlessTimerUnits == 14142 && kFrameCounter == 14144);
static_assert(kMultiplier == 14148 && kBonusFactor == 14150 && kShakeChance == 14152 && kBox == 14156);
static_assert(kLucky == 14172 && kShotInFlight == 14173 && kCreatureWarned == 14174 && kCeilingSoundPending == 14175);
static_assert(kBestCombo == 14176 && kBabiesHatched == 14178 && kCreaturesHit == 14180 && kLevelName == 14182);
static_assert(kInstructionsPage == 14246 && kEnd == kGameRecordSize);
}  // namespace off

// Visits each field with its offset; the Io type decides whether it is stored or loaded. A field
// left out here would be written as 0 and come back as 0, since both callers start from zeroed
// memory.
template <class Io, class Record>
void WalkGameRecord(Io& io, Record& r) {
  io.field(off::kChecksum, r.checksum);
  io.field(off::kGameType, r.gameType);
  io.field(off::kDifficulty, r.difficulty);
  io.field(off::kPhase, r.phase);
  io.field(off::kDanger, r.danger);
  for (std::uint32_t i = 0; i < kFixedObjectCount; ++i) io.object(off::kFixed + i * kFieldObjectSize, r.fixed[i]);
  for (std::uint32_t i = 0; i < kEggPoolSize; ++i) io.object(off::kEggs + i * kFieldObjectSize, r.eggs[i]);
  io.bytes(off::kVisitMarks, r.visitMarks, kEggPoolSize);
  for (std::uint32_t i = 0; i < kQueueSize; ++i) {
    io.field(off::kQueue + 8 * i, r.queue[i].colour);
    io.field(off::kQueue + 8 * i + 4, r.queue[i].special);
  }
  for (std::uint32_t i = 0; i < kColoursPresentSize; ++i) io.field(off::kColoursPresent + 4 * i, r.coloursPresent[i]);
  io.field(off::kNextQueueEntry, r.nextQueueEntry);
  io.field(off::kQueueLength, r.queueLength);
  io.field(off::kCombo, r.combo);
  io.field(off::kLiveEggs, r.liveEggs);
  io.field(off::kFloodSize, r.floodSize);
  io.field(off::kRowsMade, r.rowsMade);
  io.field(off::kColourCount, r.colourCount);
  io.field(off::kAttachedLeft, r.attachedLeft);
  io.field(off::kDt, r.dt);
  io.field(off::kCsStamp, r.csStamp);
  io.field(off::kDs, r.ds);
  io.field(off::kSecStamp, r.secStamp);
  io.field(off::kSecondsPlayed, r.secondsPlayed);
  io.field(off::kDangerSeconds, r.dangerSeconds);
  io.field(off::kEndlessTimerUnits, r.endlessTimerUnits);
  io.field(off::kFrameCounter, r.frameCounter);
  io.field(off::kMultiplier, r.multiplier);
  io.field(off::kBonusFactor, r.bonusFactor);
  io.field(off::kShakeChance, r.shakeChance);
  // The box is stored as least x, least y, greatest x, greatest y, four bytes each.
  io.field(off::kBox, r.boxLeast[0]);
  io.field(off::kBox + 4, r.boxLeast[1]);
  io.field(off::kBox + 8, r.boxGreatest[0]);
  io.field(off::kBox + 12, r.boxGreatest[1]);
  io.field(off::kLucky, r.lucky);
  io.field(off::kShotInFlight, r.shotInFlight);
  io.field(off::kCreatureWarned, r.creatureWarned);
  io.field(off::kCeilingSoundPending, r.ceilingSoundPending);
  io.field(off::kBestCombo, r.bestCombo);
  io.field(off::kBabiesHatched, r.babiesHatched);
  io.field(off::kCreaturesHit, r.creaturesHit);
  for (std::uint32_t i = 0; i < kLevelNameSize; ++i) io.field(off::kLevelName + 2 * i, r.levelName[i]);
  io.field(off::kInstructionsPage, r.instructionsPage);
}

struct PlayState {
  GameRecord game;
  FieldObject effects[kEffectsPoolSize];
};

// Built zeroed on the first call and kept until the program ends, so references handed out by the
// accessors stay valid.
PlayState& State() {
  static PlayState state{};
  return state;
}

}  // namespace

// `out` must have room for kGameRecordSize bytes. The checksum field is copied as it stands, not
// worked out here.
void WriteGameRecord(const GameRecord& record, std::uint8_t* out) {
  std::memset(out, 0, kGameRecordSize);
  detail::LittleEndianWriter io(out);
  WalkGameRecord(io, record);
}

// True means only that the size matched: neither the checksum nor the field values are tested
// here, so that is left to the caller. On a wrong size the target record keeps its contents.
bool ReadGameRecord(const std::uint8_t* in, std::size_t size, GameRecord* record) {
  if (size != kGameRecordSize) return false;
  *record = GameRecord{};
  detail::LittleEndianReader io(in);
  WalkGameRecord(io, *record);
  return true;
}

GameRecord& Game() { return State().game; }
FieldObject* Effects() { return State().effects; }

int EggPoolIndex(const FieldObject& object) {
  const FieldObject* pool = Game().eggs;
  // std::less orders any two pointers, while a plain < gives no dependable answer for objects
  // outside the array. Fixed objects, effects and local copies of an egg therefore all get -1, and
  // the subtraction below runs only on addresses inside the pool, where it is defined.
  std::less<const FieldObject*> before;
  if (before(&object, pool) || !before(&object, pool + kEggPoolSize)) return -1;
  return static_cast<int>(&object - pool);
}

// Compares addresses, not contents, so a copy of a fixed object does not count as one.
bool IsFixed(const FieldObject& object, FixedObject which) { return &object == &Game().fixed[which]; }

// Assigns over the existing state, so references from Game() and Effects() stay valid but now show
// zeros. Zero means an inactive state and a free effects slot; links, however, become 0, which is
// a pool index and not kNoLink.
void ClearPlayState() { State() = PlayState{}; }

}  // namespace kabloomo
