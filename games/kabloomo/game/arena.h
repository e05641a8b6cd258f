// The arena around the egg field: the five walls and how the field moves
// with them, the level records of the thirty Stomped rounds and the rounds
// built from them, the Endless field, and the round counter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "field_object.h"
#include "game_record.h"

namespace kabloomo {

enum WallSubKind : std::uint32_t {
  kWallCeiling = 1,
  kWallBottom = 2,
  kWallLeft = 3,
  kWallRight = 4,
  kWallFoot = 5,
};
inline std::uint32_t WallSubKindOf(const FieldObject& o) { return SpecificU32(o, 68); }

void WallInit(FieldObject& wall, std::uint32_t kind, std::uint32_t subKind, std::uint32_t state, std::int32_t x,
              std::int32_t y, std::int32_t width, std::int32_t height);
void WallUpdate(FieldObject& wall);
void WallDraw(FieldObject& wall);
// Starts a move, or extends the target of one in progress.
void WallMoveBy(FieldObject& wall, std::int32_t dx, std::int32_t dy, std::int32_t speed);
void SetupWalls(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
// Moves the side walls apart (dx > 0) or together, or the ceiling and the
// foot by dy, at `speed` world units per centisecond. The arena stays 3 to
// 11 cells wide; in play the ceiling stops at the bottom wall.
void ShiftWalls(std::int32_t dx, std::int32_t dy, std::int32_t speed);
void EggsShiftAll(std::int32_t dx, std::int32_t dy);
void PopBeyondRightWall();
void ExtendHiddenRow();
void SpawnEggRow(std::int32_t x, std::int32_t y, std::int32_t vx, std::int32_t vy);
// The top-left corner of a slot of the field.
std::int32_t CellX(int column, int row);
std::int32_t CellY(int column, int row);
// Inner width of the arena.
std::int32_t ArenaInnerWidth();

// --- level records -------------------------------------------------------------------

constexpr std::uint16_t kFirstLevelId = 3001;
constexpr int kLevelCount = 30;
constexpr int kLevelRows = 10;
constexpr int kMaxLevelNameLength = 31;

struct LevelEgg {
  std::uint8_t column, row, colour;
  std::int8_t special;  // 0-10
};

// A level record as read, its fields checked.
struct Level {
  std::string name;  // at most 31 characters
  std::uint8_t width = 0;
  std::uint8_t top = 0;
  std::uint8_t shots = 0;
  std::uint16_t shakeChance = 0;
  std::vector<QueueEntry> queue;  // every pair read; 16 are used
  std::vector<LevelEgg> eggs;
};

// Reads a level record of `size` bytes; false, with `why` said, when it is
// cut short, lacks a terminator, or holds a value the game cannot build:
// a width outside 4-12, no shots, a colour outside 1-20, a special outside
// 0-10, a row outside 0-9 or a column outside its row, or colour 20 with no
// colour 1-17 to stand for. The name is cut to 31 characters.
bool ParseLevel(const std::uint8_t* bytes, std::size_t size, Level* level, std::string* why);

// Builds a Stomped round; false (the field untouched) for a refused record.
bool HlpInitArena(const std::uint8_t* bytes, std::size_t size);
// Stamps the round start and builds the round from BLVL 3000 + round; false
// when it is missing or refused (traced).
bool LoadPuzzleRound(int round, int difficulty);
void ArcadeArena(int round, int difficulty);
// Builds a round of either type; false when its level was refused.
bool RoundSetUp(int round, std::uint32_t type, std::uint32_t difficulty);

void RoundSet(std::uint32_t n);
int RoundNext();  // 1-30, after 30 comes 1
std::int16_t RoundInDifficulty();

}  // namespace kabloomo
