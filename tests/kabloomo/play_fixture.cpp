/*
 * Builds level records as bytes, serves them as the program's resources and runs game frames on a
 * clock the test moves. SetUp starts the device before the field fixture, then resets the shell's
 * play values and hooks up the held buttons. TearDown puts the linked resources back, so served
 * levels do not reach the next test.
 */
#include "play_fixture.h"

#include "arena.h"
#include "calls.h"
#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "display.h"
#include "game_record.h"
#include "phases.h"

namespace playfixture {

using namespace kabloomo;

std::vector<std::uint8_t> LevelBytes(const std::string& name, int width, int top, int shots, int shake,
                                     const std::vector<std::pair<int, int>>& queue, const std::vector<Egg>& eggs) {
  std::vector<std::uint8_t> out(name.begin(), name.end());
  out.push_back(0);
  // The shake value takes two bytes, high byte first: 300 becomes 1 and 44. The queue's pairs then
  // end with two zeros and the eggs' groups of four with four.
  for (int b : {width, top, shots, shake >> 8, shake & 0xFF}) out.push_back(static_cast<std::uint8_t>(b));
  for (const auto& [colour, special] : queue) {
    out.push_back(static_cast<std::uint8_t>(colour));
    out.push_back(static_cast<std::uint8_t>(special));
  }
  out.insert(out.end(), {0, 0});
  for (const Egg& e : eggs) {
    for (int b : {e.column, e.row, e.colour, e.special}) out.push_back(static_cast<std::uint8_t>(b));
  }
  out.insert(out.end(), {0, 0, 0, 0});
  return out;
}

void PlayTest::SetUp() {
  ce::testing::StartDevice({"--clock-start", "1000000"});
  FieldTest::SetUp();
  ShellPlay() = ShellPlayValues{};
  stand_in::Control().controls = &buttons;
}

void PlayTest::TearDown() { ce::testing::UseLinkedResources(); }

void PlayTest::BuildRound(const std::vector<std::uint8_t>& level) {
  ServeLevels({level});
  Game().gameType = kStomped;
  CounterInit(Fixed(kScoreCounter), kKindScoreCounter, kStateCounter, 0, 0, 0);
  CounterInit(Fixed(kRoundCounter), kKindRoundCounter, kStateInactive, 0, 0, 0);
  // Comes last, because entering set-up builds the round from the level, game type and counters
  // prepared above.
  SetGamePhase(kPhaseSetUp);
}

void PlayTest::ServeLevels(const std::vector<std::vector<std::uint8_t>>& levels) {
  std::vector<ce::testing::ResourceEntry> entries;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // Ids follow the list's order from 3001, so the level for round n is the nth in the list.
    entries.push_back({{0, u"BLVL"}, {static_cast<unsigned>(3001 + i), {}}, levels[i]});
  }
  ce::testing::UseResources(entries);
}

void PlayTest::Frame(std::uint32_t ms) {
  ce::testing::AdvanceClock(ms);
  GameFrame();
}

FieldObject* PlayTest::EggAt(std::int32_t x, std::int32_t y) {
  for (FieldObject& egg : Game().eggs) {
    // Hidden eggs count as live here; only inactive slots are passed over.
    if (egg.state != kStateInactive && egg.x == x && egg.y == y) return &egg;
  }
  return nullptr;
}

}  // namespace playfixture
