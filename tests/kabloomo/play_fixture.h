// Rounds for the play tests: level records built in place, a Stomped round
// made from one, a controls object whose buttons the test holds, and a
// device whose clock the test moves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "field_fixture.h"
#include "vuv/controls.h"

namespace playfixture {

struct Egg {
  int column, row, colour, special = 0;
};

// The bytes of a level record.
std::vector<std::uint8_t> LevelBytes(const std::string& name, int width, int top, int shots, int shake,
                                     const std::vector<std::pair<int, int>>& queue, const std::vector<Egg>& eggs);

// The buttons the test holds, polled as the shell's controls are.
class HeldButtons : public ZQControlsBase {
 public:
  std::uint32_t held = 0;
  ZQStatus load() override { return 0; }
  ZQStatus save() override { return 0; }
  ZQStatus updateControlStatus() override {
    setButtons(held);
    return 0;
  }
  int capabilityA() override { return 1; }
  int capabilityB() override { return 0; }
  std::uint8_t defaultKeyForSlot(int) override { return 255; }
  void setKeyButton(std::uint8_t, std::uint8_t) override {}
  ZQStatus assignKey(std::uint8_t, std::uint8_t, std::uint8_t) override { return 0; }
  std::uint16_t keyForButton(std::uint8_t) override { return 0; }
  int keysForButton(std::uint8_t, int, std::uint16_t*) override { return 0; }
  std::uint8_t keyState(int) override { return 0; }
  ZQStatus initPlatform() override { return 0; }
};

constexpr std::uint32_t kUp = 1, kLeft = 4, kRight = 8;

class PlayTest : public fieldfixture::FieldTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A Stomped round of the record's level, as phase 1 builds it (round 1).
  void BuildRound(const std::vector<std::uint8_t>& level);
  // The levels 3001-3000 + n, served as the program's resources.
  void ServeLevels(const std::vector<std::vector<std::uint8_t>>& levels);
  // One game frame, `ms` milliseconds after the one before.
  void Frame(std::uint32_t ms = 10);
  // The live pool egg whose top-left corner is (x, y), or null.
  kabloomo::FieldObject* EggAt(std::int32_t x, std::int32_t y);

  HeldButtons buttons;
};

}  // namespace playfixture
