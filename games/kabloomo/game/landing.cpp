// A shot's landing with its combos and banners, the bomb, and the actions of
// the bonus items in popped eggs.
#include "arena.h"
#include "calls.h"
#include "display.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "slingshot.h"
#include "world.h"

namespace kabloomo {

namespace {

void ClearMessageBanners() {
  ObjectClear(Fixed(kMessageBanner1));
  ObjectClear(Fixed(kMessageBanner2));
}

// Halves the distance instead of the sum. Ends of 10 and 15 give 10 + (5 >> 1) = 12, and greatest
// may also lie below least, as it does in a box that no egg has widened.
std::int32_t Middle(std::int32_t least, std::int32_t greatest) { return least + ((greatest - least) >> 1); }

void ScoreBox(std::int16_t popped, std::int16_t dropped) {
  const GameRecord& game = Game();
  ScoreMatch(popped, dropped, Middle(game.boxLeast[0], game.boxGreatest[0]),
             Middle(game.boxLeast[1], game.boxGreatest[1]));
}

// In some languages the combo number reads before the word.
bool NumberFirst(std::uint16_t language) {
  return language == 1034 || language == 1036 || language == 1040 || language == 1046;
}

// Needs at least three popped eggs behind it, since each call lengthens the combo. Combos 1 and 2
// show only the reaction, combo 3 adds the word alone, and later ones show word and number: combo
// 5 asks for banner frame 6.
void ShowCombo(std::int32_t wordY, std::int32_t numberY) {
  GameRecord& game = Game();
  FieldObject& reaction = Fixed(kReactionSprite);
  SetSpriteFrame(reaction, 4);
  // CountdownUpdate takes the frame's centiseconds off this and, once it falls below zero, returns
  // the sprite to frame 3 and the idle state.
  SetSpriteCountdown(reaction, 32);
  reaction.state = kStateCountdown;
  ObjectMarkDirty(reaction, true);
  ++game.combo;
  if (static_cast<std::int16_t>(game.combo) > game.bestCombo) game.bestCombo = static_cast<std::int16_t>(game.combo);
  const std::int32_t x = world(L(257));
  if (game.combo == 3) {
    // Clearing comes first because it marks the old banners' area dirty. BannerInit reuses the
    // same slots at other heights, and their old positions would then be lost.
    ClearMessageBanners();
    BannerInit(Fixed(kMessageBanner1), 4, kStateTimedBanner, x, world(L(255)), 3);
    AppPlaySound(4);
  } else if (game.combo > 3) {
    ClearMessageBanners();
    BannerInit(Fixed(kMessageBanner1), game.combo + 1u, kStateTimedBanner, x, numberY, 3);
    BannerInit(Fixed(kMessageBanner2), 4, kStateTimedBanner, x, wordY, 3);
    AppPlaySound(game.combo == 9 ? 5 : 4);
  }
  AppPlaySound(2);
}

// The shot itself never joins the field: a pool egg takes over its colour, special and position,
// and the met egg's velocity. Both early returns leave the combo as it was, and ShotLand still
// reloads after them.
void LandEgg(FieldObject& shot, FieldObject& met, std::int32_t wordY, std::int32_t numberY) {
  GameRecord& game = Game();
  if (IsFixed(met, kCreature)) return;  // the egg is used up on the creature
  FieldObject* egg = EggAlloc();
  if (!egg) return;  // a full field: the shot is lost
  EggInit(*egg, EggColour(shot), EggSpecial(shot), kStateAttached, shot.x, shot.y, met.vx, met.vy, true);
  const int popped = MatchAndPop(*egg);
  // MatchAndPop has removed nothing here. A shot that touches one egg of its colour returns 2, so
  // it stays on the field and ends the combo.
  if (popped < 3) {
    game.combo = 0;
    ClearMessageBanners();
    AppPlaySound(1);
    return;
  }
  // This has to follow the pop, which cuts the links that held these eggs. Both calls widen the
  // same box, so the score appears in the middle of everything removed.
  const int dropped = DropUnattached();
  ScoreBox(static_cast<std::int16_t>(popped), static_cast<std::int16_t>(dropped));
  ShowCombo(wordY, numberY);
}

// The bomb pops the met egg and its six neighbours, whatever their colours,
// and lifts the ceiling.
void LandBomb(FieldObject& met) {
  GameRecord& game = Game();
  // Copied first, because each pop writes kNoLink into the links of its neighbours, the met egg
  // among them. Links to the hidden row may be in the list, but EggPopOrDrop leaves those eggs
  // alone.
  std::int16_t links[6];
  for (int l = 0; l < 6; ++l) links[l] = met.links[l];
  for (std::int16_t link : links) {
    if (link >= 0 && link < kEggPoolSize) EggPopOrDrop(PoolEgg(link), false);
  }
  EggPopOrDrop(met, false);
  ShiftWalls(0, -4 * world(L(402)), world(L(104)));
  game.combo = 0;
  ClearMessageBanners();
  const int dropped = DropUnattached();
  // The bomb scores as one popped egg however many neighbours went. Only DropUnattached widens the
  // box here, so with nothing dropped it is still inverted, and W + (-W >> 1) puts the score at
  // about half of each extent.
  ScoreBox(1, static_cast<std::int16_t>(dropped));
  AppPlaySound(8);
}

}  // namespace

void ShotLand(FieldObject* shot, FieldObject* met) {
  GameRecord& game = Game();
  // An inverted box, least at the far edges and greatest at zero, so the first egg removed sets
  // all four sides. It must be reset for each landing, as WidenBox can only enlarge it.
  game.boxLeast[0] = world(L(405));
  game.boxLeast[1] = world(L(404));
  game.boxGreatest[0] = game.boxGreatest[1] = 0;
  const bool numberFirst = NumberFirst(SettingsUiLanguage());
  const std::int32_t wordY = world(L(numberFirst ? 256 : 254)), numberY = world(L(numberFirst ? 254 : 256));
  if (shot && met) {
    if (EggColour(*shot) != kColourBomb) {
      LandEgg(*shot, *met, wordY, numberY);
    } else {
      if (IsFixed(*met, kCreature)) return;  // the bomb flies on through the creature
      LandBomb(*met);
    }
  }
  SlingshotReload();
}

// EggPopOrDrop calls this for popped eggs only, so a bonus in a dropped egg is lost.
void SpecialEggEffect(FieldObject& egg) {
  GameRecord& game = Game();
  const std::uint32_t s = EggSpecial(egg);
  const std::int32_t wallSpeed = world(L(105)) >> 2;
  if (s == kSpecialGuide) {
    BannerInit(Fixed(kGuideBanner), 11, kStateTimedBanner, world(L(253)), world(L(252)), 60);
    FieldObject& guide = Fixed(kAimGuide);
    AimGuideCompute(guide, static_cast<std::int16_t>(SpecificU16(guide, 68)),
                    static_cast<std::int16_t>(SpecificU16(guide, 70)), guide.angle, true);
    // The guide's lines run outside its own box, so marking that box would not redraw them.
    DirtyMarkAll();
  } else if (s >= kSpecialMultiplier2 && s <= kSpecialMultiplier4) {
    // Special 26 gives multiplier 2 and banner frame 12. TimedBannerUpdate knows frames 12 to 14
    // and sets the multiplier back to 0 when the banner runs out.
    game.multiplier = static_cast<std::int16_t>(s - 24);
    BannerInit(Fixed(kMultiplierBanner), static_cast<std::uint32_t>(game.multiplier + 10), kStateTimedBanner,
               world(L(251)), world(L(250)), 30);
  } else if (s == kSpecialLift) {
    ShiftWalls(0, -3 * world(L(402)), wallSpeed);
  } else if (s == kSpecialWider || s == kSpecialNarrower) {
    const std::int32_t cell = world(L(403));
    ShiftWalls(s == kSpecialWider ? cell : -cell, 0, wallSpeed);
  } else if (s >= kSpecialPoints5 && s <= kSpecialPoints15) {
    // Special 32 gives 5 and special 34 gives 15, replacing any earlier factor.
    game.bonusFactor = static_cast<std::int16_t>((s - 31) * 5);
  } else {
    return;  // decorations and anything else: no action
  }
  AppPlaySound(13);
}

}  // namespace kabloomo
