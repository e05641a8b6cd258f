// Building a round: a Stomped level from its record, the Endless field of
// seven random rows, the fixed objects every round starts with, and the
// round counter.
#include "arena.h"

#include <algorithm>
#include <string>

#include "calls.h"
#include "ce/kernel.h"
#include "display.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "slingshot.h"
#include "vuv/mapped_resource.h"
#include "world.h"

namespace kabloomo {

namespace {

constexpr std::uint32_t kTagLevel = vuv::ResourceTag("BLVL");

// Each char is widened to one UTF-16 unit by itself, which is right only for ASCII, so messages
// must stay ASCII.
void Trace(const std::string& text) {
  const std::u16string wide(text.begin(), text.end());
  ce::OutputDebugString(wide.c_str());
}

void InitGauge(std::uint32_t style, std::int32_t units, std::int32_t divisor) {
  GaugeInit(Fixed(kGauge), kKindGauge, style, kStateGauge, world(L(73)), world(L(72)), world(L(71)), world(L(70)),
            units, divisor, static_cast<std::uint16_t>(L(69)));
}

// Keeps coloursPresent free of duplicates: RandomPresentColour picks an index evenly, so a colour
// listed twice would be dealt twice as often.
void AddPresentColour(std::uint32_t colour) {
  GameRecord& game = Game();
  if (colour < 1 || colour > kLastPlainColour) return;
  for (int i = 0; i < game.colourCount; ++i) {
    if (game.coloursPresent[i] == colour) return;
  }
  if (game.colourCount < kColoursPresentSize) game.coloursPresent[game.colourCount++] = colour;
}

// Appends to the eggs, the queue and the present colours, so RoundSetUp has to empty all three
// first.
void BuildLevel(const Level& level) {
  GameRecord& game = Game();
  std::fill(std::begin(game.levelName), std::end(game.levelName), 0);
  // The length rests on ParseLevel cutting the name to 31 characters; the fill above leaves zeros
  // after a shorter one.
  for (std::size_t i = 0; i < level.name.size(); ++i) game.levelName[i] = static_cast<std::uint8_t>(level.name[i]);
  const std::int32_t cell = world(L(403));
  // The inner width is one cell less than the record's: widths 4 to 12 give arenas of 3 to 11
  // cells, the range ShiftWalls keeps.
  const std::int32_t arena = level.width * cell - cell;
  const std::int32_t left = world(L(101)) - static_cast<std::int32_t>(static_cast<std::uint32_t>(arena) >> 1);
  // The record gives the top in 333rds of the height L(100), so 111 puts the ceiling a third of
  // the way down.
  const std::int32_t top = static_cast<std::int32_t>(level.top * static_cast<std::uint32_t>(world(L(100))) / 333);
  SetupWalls(left, top, arena, world(L(100)) - top);
  game.shakeChance = static_cast<std::int16_t>(level.shakeChance);
  InitGauge(1, 0, level.shots);
  for (const QueueEntry& q : level.queue) {
    if (game.queueLength >= kQueueSize) break;
    // Specials 1-10 of a record become 25-34, so 3 is stored as 27; 0 stays 0 and means none.
    game.queue[game.queueLength++] = QueueEntry{q.colour, q.special ? q.special + 24 : 0};
  }
  for (const LevelEgg& e : level.eggs) {
    FieldObject* slot = EggAlloc();
    // With no slot to be had the egg is left out, and its colour is not counted as present either.
    if (!slot) continue;
    const std::uint32_t special = e.special ? static_cast<std::uint32_t>(e.special) + 24 : 0;
    EggInit(*slot, e.colour, special, kStateAttached, CellX(e.column, e.row), CellY(e.column, e.row), 0, 0, true);
    AddPresentColour(e.colour);
  }
  // The random eggs take their colours once every colour of the level is known.
  for (FieldObject& egg : game.eggs) {
    // Only colours of eggs on the field are candidates here, since those in the queue are never
    // added to the list.
    if (egg.state == kStateInactive || EggColour(egg) != kColourRandom) continue;
    EggInit(egg, RandomPresentColour(), EggSpecial(egg), egg.state, egg.x, egg.y, egg.vx, egg.vy, false);
  }
  SpawnEggRow(left, top - 1536, 0, 0);
}

void ClearArena() {
  for (int i : {kLeftWall, kRightWall, kCeiling, kBottom, kFoot, kGauge}) ObjectClear(Fixed(i));
}

}  // namespace

// The record is parsed whole into a local Level before the game record is touched, so a refusal
// cannot leave a half-built field.
bool HlpInitArena(const std::uint8_t* bytes, std::size_t size) {
  Level level;
  std::string why;
  if (!bytes || !ParseLevel(bytes, size, &level, &why)) {
    Trace("kabloomo: level refused: " + (bytes ? why : std::string("missing")));
    return false;
  }
  BuildLevel(level);
  return true;
}

bool LoadPuzzleRound(int round, int) {
  // Milliseconds to centiseconds: a tick count of 5000 is stored as 500.
  ShellPlay().roundStartTick = ce::GetTickCount() / 10;
  ZQMappedResource resource;
  const auto* bytes =
      static_cast<const std::uint8_t*>(resource.load(kTagLevel, static_cast<std::uint16_t>(3000 + round)));
  if (!bytes) Trace("kabloomo: level " + std::to_string(3000 + round) + " is missing");
  // A missing resource stops here, already traced with its number, so HlpInitArena does not trace
  // it again.
  return bytes && HlpInitArena(bytes, resource.size());
}

void ArcadeArena(int, int difficulty) {
  GameRecord& game = Game();
  const int d = std::clamp(difficulty, 0, 2);
  constexpr int kColours[3] = {3, 4, 6};
  constexpr std::int16_t kShakeChance[3] = {128, 64, 32};
  // The colours must be listed before the rows are dealt, because NextEggColour draws from them
  // and an empty list yields colour 1 each time.
  game.colourCount = 0;
  for (int c = 1; c <= kColours[d]; ++c) game.coloursPresent[game.colourCount++] = static_cast<std::uint32_t>(c);
  game.endlessTimerUnits = 60;
  game.shakeChance = kShakeChance[d];
  InitGauge(2, 60, 60);
  const std::int32_t cell = world(L(403));
  const std::int32_t left = world(L(101)) - 4 * cell;
  SetupWalls(left, 0, 8 * cell, world(L(100)));
  for (int r = 0; r <= 6; ++r) {
    // Rows are built upward: row 0 lies at 7680, row 5 at 0 and row 6 at -1536, already above the
    // ceiling.
    const std::int32_t y = 7680 - 1536 * r;
    // Even rows start 896 further left and so hold one egg more: with a cell of 1792 that is nine
    // eggs against eight.
    for (std::int32_t x = r % 2 == 0 ? left - 896 : left; x < left + 8 * cell; x += cell) {
      FieldObject* slot = EggAlloc();
      if (!slot) continue;
      const QueueEntry dealt = NextEggColour();
      // Every row gets the same velocity pair, as EggsSetVelocity stops at the first egg that
      // already has the new one.
      EggInit(*slot, dealt.colour, dealt.special, kStateAttached, x, y, L(289), L(288), true);
    }
  }
  // Rows 0-6 and the hidden row 7 above them.
  game.rowsMade = 8;
  // Row 7 continues the same spacing: 7680 - 1536 * 7 is -3072.
  SpawnEggRow(left, -3072, L(289), L(288));
}

bool RoundSetUp(int round, std::uint32_t type, std::uint32_t difficulty) {
  GameRecord& game = Game();
  std::fill(std::begin(game.eggs), std::end(game.eggs), FieldObject{});
  game.queueLength = game.nextQueueEntry = 0;
  game.colourCount = 0;
  game.combo = 0;
  ObjectClear(Fixed(kMultiplierBanner));
  // Must come before AimGuideInit below, which traces the bounce and the landing slot while this
  // banner is active.
  ObjectClear(Fixed(kGuideBanner));
  game.multiplier = game.bonusFactor = 0;
  bool built = true;
  if (type == kEndless) {
    ArcadeArena(round, static_cast<int>(difficulty));
  } else {
    // After a refusal the set-up still runs to its end, so the slingshot and shots exist; only the
    // return value tells the caller.
    built = LoadPuzzleRound(round, static_cast<int>(difficulty));
    // A refused level leaves no arena of an earlier round behind.
    if (!built) ClearArena();
  }
  FieldObject& slingshot = Fixed(kSlingshot);
  SlingshotInit(slingshot, kKindSlingshot, kStateShown, 90);
  // The pivot is read back from the slingshot, so SlingshotInit has to run first; the guide and
  // the shot both start from it.
  const auto pivotX = static_cast<std::int16_t>(slingshot.prevX), pivotY = static_cast<std::int16_t>(slingshot.prevY);
  AimGuideInit(Fixed(kAimGuide), kKindAimGuide, kStateShown, pivotX, pivotY, 90);
  const std::int32_t cell = world(L(403)), eggHeight = world(L(402));
  // Dealt after the build, which fills the queue and colours: the first entry becomes the loaded
  // shot and the second the waiting egg.
  QueueEntry dealt = NextEggColour();
  EggInit(Fixed(kShot), dealt.colour, dealt.special, kStateLoaded, slingshot.prevX - cell / 2,
          slingshot.prevY - eggHeight / 2, 0, 0, false);
  dealt = NextEggColour();
  EggInit(Fixed(kNextEgg), dealt.colour, dealt.special, kStateLoaded, world(L(98)), world(L(97)), 0, 0, false);
  SpriteInit(Fixed(kAlarmSprite), 1, kStateIdle, world(L(199)), world(L(198)), 0, 0);
  SpriteInit(Fixed(kReactionSprite), 3, kStateIdle, world(L(197)), world(L(196)), 0, 0);
  SpriteInit(Fixed(kPouchSprite), 17, kStateCarried, world(L(405)), world(L(404)), 0, 0);
  BannerInit(Fixed(kDecorationBanner2), 2, kStateIdle, world(L(261)), world(L(260)), 0);
  BannerInit(Fixed(kDecorationBanner3), 3, kStateIdle, world(L(259)), world(L(258)), 0);
  BannerInit(Fixed(kSlingshotFrame), 1, kStateIdle, world(L(263)), world(L(262)), 0);
  BannerInit(Fixed(kDecorationBanner16), 16, kStateIdle, world(L(245)), world(L(244)), 0);
  return built;
}

void RoundSet(std::uint32_t n) { CounterSet(Fixed(kRoundCounter), n); }

int RoundNext() {
  std::uint32_t n = CounterGet(Fixed(kRoundCounter)) + 1;
  if (n >= 31) n = 1;
  RoundSet(n);
  return static_cast<int>(n);
}

// Counted from the difficulty's first level, through the wrap after 30.
std::int16_t RoundInDifficulty() {
  const int round = static_cast<std::uint16_t>(CounterGet(Fixed(kRoundCounter)));
  // The difficulties 0, 1 and 2 start at levels 1, 10 and 19; larger values count as 2.
  const int first = 1 + 9 * static_cast<int>(std::min<std::uint32_t>(Game().difficulty, 2));
  // Adding 30 keeps the dividend positive after the wrap: from first level 19, round 3 gives (3 -
  // 19 + 30) % 30 + 1 = 15.
  return static_cast<std::int16_t>((round - first + 30) % 30 + 1);
}

}  // namespace kabloomo
