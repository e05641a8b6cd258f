// Removing eggs: popping a group of one colour and dropping every egg that
// no longer hangs from the hidden row above the field.
#include <algorithm>
#include <cstring>

#include "calls.h"
#include "display.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "vuv/system.h"
#include "world.h"

namespace kabloomo {

namespace {

bool Marked(int i) { return Game().visitMarks[i] != 0; }

void Mark(int i) {
  Game().visitMarks[i] = 1;
  ++Game().floodSize;
}

bool Linked(std::int16_t link) { return link >= 0 && link < kEggPoolSize; }

// Depth first over links 0-5; the hidden row neither joins a group nor lets
// the fill pass through it.
void FloodSameColour(int i) {
  Mark(i);
  const FieldObject& egg = PoolEgg(i);
  for (std::int16_t link : egg.links) {
    if (!Linked(link)) continue;
    const FieldObject& next = PoolEgg(link);
    if (next.state != kStateHidden && !Marked(link) && EggColour(next) == EggColour(egg)) FloodSameColour(link);
  }
}

void FloodAttached(int i) {
  Mark(i);
  for (std::int16_t link : PoolEgg(i).links) {
    if (Linked(link) && !Marked(link)) FloodAttached(link);
  }
}

void WidenBox(const FieldObject& egg) {
  GameRecord& game = Game();
  game.boxLeast[0] = std::min(game.boxLeast[0], egg.x);
  game.boxLeast[1] = std::min(game.boxLeast[1], egg.y);
  game.boxGreatest[0] = std::max(game.boxGreatest[0], egg.x);
  game.boxGreatest[1] = std::max(game.boxGreatest[1], egg.y);
}

}  // namespace

void EggPopOrDrop(FieldObject& egg, bool drop) {
  GameRecord& game = Game();
  if (egg.state == kStateHidden) return;
  if (egg.state == kStateAttached) {
    if (FieldObject* effect = EffectAlloc()) {
      const std::int32_t vx = world(L(171)), vy = world(L(170));
      if (drop) {
        EggInit(*effect, EggColour(egg), EggSpecial(egg), kStateFalling, egg.x, egg.y, vx, vy, false);
        SetEggDecoration(*effect, EggDecorationX(egg), EggDecorationY(egg));
      } else if (EggShaking(egg)) {
        // The hatch belongs to the effect: no free slot, no baby.
        ++game.babiesHatched;
        game.lucky = 1;
        SpriteInit(*effect, 14 + static_cast<std::uint32_t>(ZQRandom(3)), kStateFalling, egg.x, egg.y, world(L(201)),
                   -world(L(201)));
        AppPlaySound(11);
      } else {
        EggInit(*effect, kColourShell, kSpecialNone, kStateFalling, egg.x, egg.y, vx, vy, false);
      }
    }
  }
  if (!drop) {
    // A dropped egg keeps its links: its neighbours all drop with it.
    for (int l = 0; l < 6; ++l) {
      if (Linked(egg.links[l])) PoolEgg(egg.links[l]).links[(l + 3) % 6] = kNoLink;
    }
    if (EggSpecial(egg) != kSpecialNone) SpecialEggEffect(egg);
  }
  EggMarkDirty(egg, true);
  ObjectClear(egg);
}

int MatchAndPop(FieldObject& egg) {
  GameRecord& game = Game();
  const int start = EggPoolIndex(egg);
  std::memset(game.visitMarks, 0, sizeof game.visitMarks);
  game.floodSize = 0;
  if (start < 0) return 0;
  FloodSameColour(start);
  const int size = game.floodSize;
  if (size < 3) return size;
  for (int i = 0; i < kEggPoolSize; ++i) {
    if (!Marked(i)) continue;
    WidenBox(PoolEgg(i));
    EggPopOrDrop(PoolEgg(i), false);
  }
  return size;
}

int DropUnattached() {
  GameRecord& game = Game();
  std::memset(game.visitMarks, 0, sizeof game.visitMarks);
  // The hidden row is one chain of right and left links: one seed reaches it all.
  for (int i = 0; i < kEggPoolSize; ++i) {
    if (PoolEgg(i).state == kStateHidden) {
      FloodAttached(i);
      break;
    }
  }
  int dropped = 0;
  for (int i = 0; i < kEggPoolSize; ++i) {
    FieldObject& egg = PoolEgg(i);
    if (Marked(i) || egg.state != kStateAttached) continue;
    WidenBox(egg);
    EggPopOrDrop(egg, true);
    ++dropped;
  }
  return dropped;
}

}  // namespace kabloomo
