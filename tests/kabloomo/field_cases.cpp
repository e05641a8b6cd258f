// Random fields for the graph check of matching and dropping: each case is
// one line of JSON with the eggs as placed (pool slot, x, y, colour, state),
// the landed egg, and what MatchAndPop and DropUnattached did with them.
// Usage: kabloomo_field_cases CASES SEED
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "stand_in_log.h"

using namespace kabloomo;

namespace {

// One egg as drawn. The draws are collected first and put into the pool afterwards, so the printed
// eggs are the drawn values and not what EggInit made of them.
struct Placed {
  int slot;
  std::int32_t x, y;
  std::uint32_t colour, state;
};

// Walks the pool upwards, so the result is sorted, as the set_difference calls in RunCase need.
std::vector<int> LiveSlots() {
  std::vector<int> out;
  for (int i = 0; i < kEggPoolSize; ++i) {
    if (PoolEgg(i).state != kStateInactive) out.push_back(i);
  }
  return out;
}

void PrintSlots(const char* name, const std::vector<int>& slots) {
  std::printf("\"%s\":[", name);
  for (std::size_t i = 0; i < slots.size(); ++i) std::printf("%s%d", i ? "," : "", slots[i]);
  std::printf("]");
}

// The draws from `random` come in one fixed order, so a seed repeats its cases with the same
// standard library. Adding, removing or moving a draw changes the fields that follow it.
void RunCase(std::mt19937& random) {
  ClearPlayState();
  stand_in::Reset();
  stand_in::Control().eggDecorations = false;
  const int columns = 3 + static_cast<int>(random() % 9), rows = 1 + static_cast<int>(random() % 10);
  const int colours = 2 + static_cast<int>(random() % 3);
  const int fill = 40 + static_cast<int>(random() % 60);  // percent of cells taken
  const bool hidden = random() % 8 != 0;
  // Cells in a shuffled order of slots, so index order differs from place.
  std::vector<int> slots(kEggPoolSize);
  std::iota(slots.begin(), slots.end(), 0);
  std::shuffle(slots.begin(), slots.end(), random);
  std::vector<Placed> placed;
  std::size_t next = 0;
  auto put = [&](int column, int row, std::uint32_t colour, std::uint32_t state) {
    // The widest field has 11 columns by 10 rows and a hidden row of 11, so at most 121 slots are
    // asked for.
    if (next == slots.size()) return;
    // In C++ -1 % 2 is -1, not 0, so the hidden row is not shifted: its column 0 lies at x 5120, y
    // 1536, while column 0 of row 0 lies at x 4224, y 3072.
    const std::int32_t x = 5120 + column * 1792 - (row % 2 == 0 ? 896 : 0), y = 3072 + row * 1536;
    placed.push_back(Placed{slots[next++], x, y, colour, state});
  };
  if (hidden) {
    for (int c = 0; c < columns; ++c) put(c, -1, 1 + random() % colours, kStateHidden);
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (static_cast<int>(random() % 100) < fill) put(c, r, 1 + random() % colours, kStateAttached);
    }
  }
  std::vector<int> attached;
  for (const Placed& p : placed) {
    EggInit(PoolEgg(p.slot), p.colour, 0, p.state, p.x, p.y, 0, 0, true);
    if (p.state == kStateAttached) attached.push_back(p.slot);
  }
  // Must come before the modulo below, which would divide by zero. Such a case prints nothing, so
  // the output can have fewer lines than CASES.
  if (attached.empty()) return;
  const int shot = attached[random() % attached.size()];
  std::printf("{\"eggs\":[");
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    std::printf("%s[%d,%d,%d,%u,%u]", i ? "," : "", p.slot, p.x, p.y, p.colour, p.state);
  }
  std::printf("],\"shot\":%d,", shot);
  // Popped and dropped slots are found by comparing the pool before and after a call: a slot
  // counts once its state has become inactive. The second comparison starts from afterPop, so a
  // popped egg is not listed as dropped too.
  std::vector<int> before = LiveSlots();
  const int n = MatchAndPop(PoolEgg(shot));
  std::vector<int> afterPop = LiveSlots(), popped;
  std::set_difference(before.begin(), before.end(), afterPop.begin(), afterPop.end(), std::back_inserter(popped));
  const int count = DropUnattached();
  std::vector<int> afterDrop = LiveSlots(), dropped;
  std::set_difference(afterPop.begin(), afterPop.end(), afterDrop.begin(), afterDrop.end(),
                      std::back_inserter(dropped));
  std::printf("\"n\":%d,\"count\":%d,", n, count);
  PrintSlots("popped", popped);
  std::printf(",");
  PrintSlots("dropped", dropped);
  std::printf("}\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CASES SEED\n", argv[0]);
    return 2;
  }
  SetCurrentLayout(&kLayoutMode67);
  // One generator runs through all the cases, so a case depends on those before it. Text that is
  // no number reads as 0, here and for CASES.
  std::mt19937 random(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
  const long cases = std::strtol(argv[1], nullptr, 10);
  for (long i = 0; i < cases; ++i) RunCase(random);
  return 0;
}
