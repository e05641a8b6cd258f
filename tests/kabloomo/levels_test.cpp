// The thirty built-in levels as the build compiles them: each read back
// through the game's own reader and held to its header values, egg count
// and colours, to the field's geometry, and to hanging whole from the
// ceiling, so that only what a match cuts off ever falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "arena.h"
#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "display.h"
#include "field_fixture.h"
#include "game_record.h"
#include "vuv/mapped_resource.h"

namespace {
using namespace kabloomo;

// What one level must read back as; eggs is the number of starting eggs, and colours holds each
// colour found among them once.
struct Expected {
  const char* name;
  int width, top, shots, shake;
  std::vector<QueueEntry> queue;  // as written: special 1-10
  int eggs;
  std::set<int> colours;
};

QueueEntry Q(std::uint32_t colour, std::uint32_t special = 0) { return QueueEntry{colour, special}; }

const std::vector<Expected>& Table() {
  // Entries stand in id order, entry 0 for kFirstLevelId, and are matched by position because a
  // name is no key: "Zig Zag" appears twice.
  static const std::vector<Expected> table = {
      {"Easy As Pie", 9, 17, 9, 0, {Q(1), Q(4), Q(3), Q(3), Q(4), Q(20)}, 10, {1, 2, 3, 4}},
      {"Zig Zag", 9, 17, 9, 436, {Q(4, 1), Q(4), Q(3), Q(3), Q(20)}, 18, {1, 2, 3, 4}},
      {"Lets Get Serious", 11, 17, 7, 485, {Q(2), Q(1), Q(1), Q(5), Q(20)}, 36, {1, 2, 3, 4, 5}},
      {"Golden Eggs", 9, 17, 13, 330, {Q(5), Q(5), Q(20)}, 50, {1, 2, 3, 5, 10}},
      {"Stalactites", 12, 17, 8, 446, {Q(20, 1), Q(20)}, 42, {1, 2, 3, 4, 5}},
      {"Tilted Towers", 11, 17, 15, 504, {Q(10, 1), Q(20)}, 49, {1, 2, 3, 4, 5}},
      {"Butterfly",
       8,
       17,
       19,
       563,
       {Q(1, 1), Q(3), Q(3), Q(4), Q(4), Q(4), Q(2), Q(6), Q(6), Q(20)},
       48,
       {1, 2, 3, 4, 5, 6}},
      {"Under The Rainbow", 12, 17, 11, 563, {Q(3), Q(20)}, 49, {1, 2, 3, 4, 5, 8, 10}},
      {"Stonewall", 11, 17, 14, 0, {Q(20)}, 36, {1, 2, 3, 4, 5, 6, 18, 19}},
      {"Pretty Easy", 9, 17, 6, 475, {Q(1), Q(3), Q(1), Q(3), Q(2), Q(2), Q(5), Q(5), Q(20)}, 27, {1, 2, 3, 4, 5}},
      {"Zig Zag", 9, 17, 9, 475, {Q(20)}, 41, {1, 2, 3, 4, 5}},
      {"Get To The Point", 8, 17, 9, 485, {Q(20)}, 36, {1, 2, 3, 4, 5, 8, 10}},
      {"Lattice", 11, 17, 14, 640, {Q(20)}, 44, {1, 2, 3, 4, 5, 8}},
      {"Trapeze", 12, 17, 15, 514, {Q(20)}, 45, {1, 2, 3, 4, 5, 18, 19}},
      {"Scrambled Eggs", 6, 17, 9, 0, {Q(1), Q(1), Q(2), Q(3), Q(3), Q(1), Q(1), Q(20)}, 33, {1, 2, 3, 4, 5}},
      {"Starry Night", 12, 17, 6, 446, {Q(2), Q(5), Q(7), Q(7), Q(11), Q(7), Q(7, 5), Q(20)}, 54, {2, 5, 7, 9, 10, 11}},
      {"Temptation", 11, 17, 9, 0, {Q(16), Q(1), Q(20)}, 36, {1, 2, 3, 4, 5, 8, 14, 16}},
      {"Gild Fall", 11, 17, 11, 533, {Q(13), Q(3), Q(2), Q(7), Q(7), Q(13), Q(20)}, 75, {2, 3, 7, 10, 13, 17}},
      {"Not So Easy", 8, 17, 8, 776, {Q(20)}, 34, {1, 2, 3, 4, 6, 7}},
      {"Spiderweb", 11, 17, 11, 524, {Q(7), Q(7), Q(7), Q(7), Q(20)}, 49, {1, 2, 3, 4, 7, 9, 10}},
      {"Mega Jumble", 11, 17, 15, 446, {Q(10), Q(20)}, 53, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17}},
      {"Blockade", 10, 17, 9, 485, {Q(20)}, 28, {1, 2, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16}},
      {"Pretty Pattern", 12, 17, 7, 524, {Q(20)}, 44, {1, 2, 3, 4, 5, 6, 12, 18, 19}},
      {"Ricochet", 10, 17, 9, 413, {Q(15), Q(15), Q(15), Q(20), Q(1), Q(5)}, 44, {1, 2, 3, 4, 5, 6, 18, 20}},
      {"The Squeeze", 4, 17, 5, 363, {Q(11), Q(6), Q(1), Q(20)}, 14, {1, 2, 3, 5, 6, 7, 8, 11, 18}},
      {"Honeycomb", 9, 17, 19, 504, {Q(4), Q(20)}, 61, {1, 2, 3, 4, 5, 6, 7, 8, 10, 18, 19}},
      {"Think Fast", 9, 128, 3, 805, {Q(20)}, 14, {1, 2, 3, 4}},
      {"Castle Kabloomo",
       11,
       17,
       19,
       504,
       {Q(8), Q(8), Q(6), Q(2), Q(7), Q(7), Q(20)},
       62,
       {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 14, 16, 18, 19}},
      {"Eggtrap", 6, 17, 9, 0, {Q(15), Q(15), Q(15), Q(15), Q(15), Q(20)}, 28, {15, 18}},
      {"Ultimate Eggs", 11, 17, 34, 621, {Q(20)}, 47, {1, 3, 4, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17}},
  };
  return table;
}

// The six neighbours of a cell, as (column, row); odd rows sit half a cell right.
std::vector<std::pair<int, int>> Neighbours(int c, int r) {
  // Cell (4, 2) is on an even row, so up is 3 and it touches columns 3 and 4 of rows 1 and 3; cell
  // (3, 1) is on an odd row and touches columns 3 and 4 of rows 0 and 2. Results may lie outside
  // the field, so callers must check them.
  const int up = r % 2 == 0 ? c - 1 : c;  // the left one of the two cells above and below
  return {{c - 1, r}, {c + 1, r}, {up, r - 1}, {up + 1, r - 1}, {up, r + 1}, {up + 1, r + 1}};
}

class LevelsTest : public fieldfixture::FieldTest {
 protected:
  // Puts the levels bundle in use once for the whole suite, so Read finds its resources there; the
  // path is printed if the bundle is refused.
  static void SetUpTestSuite() {
    ce::testing::StartDevice();
    std::ifstream in(KABLOOMO_LEVELS_BUNDLE, std::ios::binary);
    std::vector<std::uint8_t> bundle{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(ce::testing::UseBundle(bundle)) << KABLOOMO_LEVELS_BUNDLE;
  }
  // Switches back to the linked resources, so suites that run later in the same process don't read
  // from this bundle.
  static void TearDownTestSuite() { ce::testing::UseLinkedResources(); }

  // Loads and parses one level by resource id. A missing resource skips the parser, and either
  // failure is recorded without stopping, since a fatal assertion can't be used in a function that
  // returns a value; the caller then goes on with whatever the level holds.
  static Level Read(int id) {
    ZQMappedResource resource;
    const auto* bytes = static_cast<const std::uint8_t*>(resource.load(vuv::ResourceTag("BLVL"), id));
    Level level;
    std::string why;
    EXPECT_TRUE(bytes && ParseLevel(bytes, resource.size(), &level, &why)) << id << ": " << why;
    return level;
  }
};

TEST_F(LevelsTest, EachLevelHasTheValuesOfItsTable) {
  for (int i = 0; i < kLevelCount; ++i) {
    const Expected& want = Table()[i];
    SCOPED_TRACE(::testing::Message() << kFirstLevelId + i << " " << want.name);
    const Level level = Read(kFirstLevelId + i);
    EXPECT_EQ(level.name, want.name);
    EXPECT_EQ(level.width, want.width);
    EXPECT_EQ(level.top, want.top);
    EXPECT_EQ(level.shots, want.shots);
    EXPECT_EQ(level.shakeChance, want.shake);
    // Fatal on purpose: the loop below indexes both queues by the expected length.
    ASSERT_EQ(level.queue.size(), want.queue.size());
    for (std::size_t q = 0; q < want.queue.size(); ++q) {
      EXPECT_EQ(level.queue[q].colour, want.queue[q].colour) << q;
      EXPECT_EQ(level.queue[q].special, want.queue[q].special) << q;
    }
    EXPECT_EQ(static_cast<int>(level.eggs.size()), want.eggs);
    // Comparing sets catches a missing colour as well as an unexpected one, but not how many eggs
    // have each.
    std::set<int> colours;
    for (const LevelEgg& e : level.eggs) colours.insert(e.colour);
    EXPECT_EQ(colours, want.colours);
  }
}

// Floods outward from the eggs of row 0 through neighbouring eggs and requires that the flood
// reach every egg of the level. Along the way it checks that each egg lies within its row and has
// its cell to itself.
TEST_F(LevelsTest, EveryStartingEggHangsFromTheCeiling) {
  // Both counts run over all levels together, as the closing comparison is about the whole set: 3
  // edge eggs on even rows would need at least 31 on odd ones.
  int evenEdges = 0, oddEdges = 0;
  for (int i = 0; i < kLevelCount; ++i) {
    SCOPED_TRACE(kFirstLevelId + i);
    const Level level = Read(kFirstLevelId + i);
    std::set<std::pair<int, int>> cells, reached, open;
    for (const LevelEgg& e : level.eggs) {
      // Odd rows are shifted half a cell and hold one egg less: width 9 gives columns 0 to 8 on
      // even rows and 0 to 7 on odd ones.
      const int columns = e.row % 2 == 0 ? level.width : level.width - 1;
      EXPECT_LT(e.column, columns);
      EXPECT_LE(e.row, kFirstLevelId + i == 3027 ? 3 : 9) << "Think Fast keeps to rows 0-3";
      EXPECT_TRUE(cells.insert({e.column, e.row}).second) << "one egg a cell";
      if (e.row == 0) open.insert({e.column, 0});
      const bool edge = e.column == 0 || e.column == columns - 1;
      (e.row % 2 == 0 ? evenEdges : oddEdges) += edge ? 1 : 0;
    }
    // Row 0 hangs from the hidden row; the rest through their neighbours.
    while (!open.empty()) {
      // Has to be a copy, because the next line erases the element it comes from.
      const auto cell = *open.begin();
      open.erase(open.begin());
      reached.insert(cell);
      for (const auto& n : Neighbours(cell.first, cell.second)) {
        // Membership in cells drops neighbours that are empty or off the field, and skipping
        // reached cells keeps two adjacent eggs from queueing each other forever.
        if (cells.count(n) && !reached.count(n)) open.insert(n);
      }
    }
    // Only members of cells are ever reached, so equal sizes mean equal sets.
    EXPECT_EQ(reached.size(), cells.size()) << "an egg that hangs from nothing";
  }
  // Even rows' edge cells lie half under the walls.
  EXPECT_LT(evenEdges * 10, oddEdges) << "edge eggs mostly on odd rows";
}

TEST_F(LevelsTest, TheFirstLevelIsTheGivenChain) {
  const Level level = Read(3001);
  // Each triple is column, row, colour. Columns 4 and 3 alternate because (4, 0) touches (3, 1),
  // which touches (4, 2), making a single strand one egg wide. The vectors are compared in order,
  // so the order in which the level stores its eggs counts too.
  const std::vector<std::vector<int>> want = {{4, 0, 1}, {3, 1, 1}, {4, 2, 2}, {3, 3, 2}, {4, 4, 3},
                                              {3, 5, 3}, {4, 6, 4}, {3, 7, 4}, {4, 8, 1}, {3, 9, 1}};
  std::vector<std::vector<int>> got;
  for (const LevelEgg& e : level.eggs) {
    got.push_back({e.column, e.row, e.colour});
    EXPECT_EQ(e.special, 0);
  }
  EXPECT_EQ(got, want);
}

// Builds each level through the game's own loading and compares the result with a separate read of
// the same resource.
TEST_F(LevelsTest, EachLevelBuildsWithAGaugeOfItsShots) {
  for (int i = 0; i < kLevelCount; ++i) {
    SCOPED_TRACE(kFirstLevelId + i);
    ClearPlayState();
    Game().gameType = 1;
    // Rounds count from 1 while i counts from 0, so round 1 is the level with id kFirstLevelId.
    ASSERT_TRUE(LoadPuzzleRound(i + 1, 0));
    const Level level = Read(kFirstLevelId + i);
    EXPECT_EQ(GaugeCapacity(Fixed(kGauge)), level.shots);
    int attached = 0;
    // The egg array also has slots not in use, so attached eggs are counted by state rather than
    // by the array's size.
    for (const FieldObject& egg : Game().eggs) attached += egg.state == kStateAttached ? 1 : 0;
    EXPECT_EQ(attached, static_cast<int>(level.eggs.size()));
    // No egg is left of colour 20 once the level is built.
    for (const FieldObject& egg : Game().eggs) {
      // Unused slots are passed over, as their colour says nothing about the level. Ricochet puts
      // this check to work: its table entry lists 20 among the egg colours, so those eggs must
      // have another colour by now.
      if (egg.state != kStateInactive) {
        EXPECT_NE(EggColour(egg), 20u);
      }
    }
  }
}

}  // namespace
