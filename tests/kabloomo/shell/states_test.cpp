// The shell's transitions, driven through its callbacks as the engine calls
// them: taps and keys on each screen, and the commands with their alerts
// (none can be shown here, which answers as a malformed alert does).
#include <gtest/gtest.h>

#include "calls.h"
#include "ce/testing.h"
#include "game_record.h"
#include "layer_fixture.h"
#include "layout_table.h"
#include "phases.h"
#include "shell.h"
#include "vuv/app.h"
#include "vuv/controls.h"
#include "vuv/sound/audio.h"

namespace {

using namespace kabloomo;

class Transitions : public layerfixture::LayerTest {
 protected:
  void SetUp() override {
    SetCurrentLayout(&kLayoutMode67);
    Start();
    Shell() = ShellState{};
    Game() = GameRecord{};
  }
  // Puts the shell in `state` with no change pending.
  void Enter(std::uint32_t state, std::uint32_t phase = 0) {
    ZQSetState(state);
    ZQRequestState(state);
    ZQTakeStateChange();
    Shell().changePending = 0;
    Game().phase = phase;
  }
  // The state the next frame takes, or 0.
  std::uint32_t Requested() { return ZQTakeStateChange(); }
};

TEST_F(Transitions, TapsAndKeysOnEachScreen) {
  struct Case {
    std::uint32_t state;
    char input;  // 'd' pen down, 'u' pen up, or a letter key
    std::int16_t x, y;
    std::uint32_t next;  // 0: no change
  } cases[] = {
      {ZQAPPSTATE_TITLE, 'd', 120, 87, ZQAPPSTATE_GAMECHOICESCREEN},   // Stomped
      {ZQAPPSTATE_TITLE, 'd', 120, 132, ZQAPPSTATE_GAMECHOICESCREEN},  // Endless
      {ZQAPPSTATE_TITLE, 'd', 120, 177, ZQAPPSTATE_INSTRUCTIONS},
      {ZQAPPSTATE_TITLE, 'd', 40, 87, 0},                              // on the edge: nothing
      {ZQAPPSTATE_TITLE, 'u', 120, 87, 0},                             // buttons take the pen down only
      {ZQAPPSTATE_GAMECHOICESCREEN, 'd', 200, 216, ZQAPPSTATE_TITLE},  // back
      {ZQAPPSTATE_HIGHSCORES, 'd', 10, 300, ZQAPPSTATE_TITLE},
      {ZQAPPSTATE_GAMEOVER, 'u', 10, 300, ZQAPPSTATE_HIGHSCOREENTRY},
      {ZQAPPSTATE_GAMEOVER, 'd', 10, 300, 0},
      {ZQAPPSTATE_GAMEPAUSED, 'd', 10, 200, ZQAPPSTATE_GAMEPLAYING},
      {ZQAPPSTATE_TITLE, 'h', 0, 0, ZQAPPSTATE_HIGHSCORES},
      {ZQAPPSTATE_GAMECHOICESCREEN, 'h', 0, 0, ZQAPPSTATE_HIGHSCORES},
      {ZQAPPSTATE_INSTRUCTIONS, 'h', 0, 0, 0},
      {ZQAPPSTATE_GAMEPLAYING, 'h', 0, 0, 0},
  };
  for (const Case& c : cases) {
    Enter(c.state, kPhaseAiming);
    if (c.input == 'd' || c.input == 'u')
      AppOnPen(c.input == 'd' ? vuv::pen::kDown : vuv::pen::kUp, c.x, c.y);
    else
      AppOnKey(static_cast<std::uint16_t>(c.input));
    EXPECT_EQ(Requested(), c.next) << "state " << c.state << " input " << c.input << " at " << c.x << "," << c.y;
  }
  // The title's buttons choose the game type; the exit area ends the program
  // from any screen.
  Enter(ZQAPPSTATE_TITLE);
  AppOnPen(vuv::pen::kDown, 120, 132);
  EXPECT_EQ(Shell().settings.gameType, static_cast<std::uint32_t>(kEndless));
  AppOnPen(vuv::pen::kDown, 120, 87);
  EXPECT_EQ(Shell().settings.gameType, static_cast<std::uint32_t>(kStomped));
  Enter(ZQAPPSTATE_GAMEPLAYING, kPhaseAiming);
  EXPECT_EQ(AppOnPen(vuv::pen::kMove, 240, 0), 1);
  EXPECT_EQ(Shell().exit, 1);
}

TEST_F(Transitions, TheFirstTapAfterANameEntryKeepsTheTable) {
  Enter(ZQAPPSTATE_HIGHSCORES);
  Shell().scoreEntered = 1;
  AppOnPen(vuv::pen::kDown, 10, 300);
  EXPECT_EQ(Requested(), 0u);
  AppOnPen(vuv::pen::kDown, 10, 300);
  EXPECT_EQ(Requested(), static_cast<std::uint32_t>(ZQAPPSTATE_TITLE));
}

TEST_F(Transitions, InstructionPagesStepAndTheLastReturnsToTheTitle) {
  Enter(ZQAPPSTATE_INSTRUCTIONS);
  Game().instructionsPage = 0;
  const std::int16_t nextX = 195, previousX = 150, y = 207;  // the left edges: half-open
  AppOnPen(vuv::pen::kDown, previousX, y);                   // page 0 has no previous
  EXPECT_EQ(Game().instructionsPage, 0);
  AppOnPen(vuv::pen::kDown, nextX, y);
  AppOnPen(vuv::pen::kDown, nextX, y);
  EXPECT_EQ(Game().instructionsPage, 2);
  AppOnPen(vuv::pen::kDown, previousX, y);
  EXPECT_EQ(Game().instructionsPage, 1);
  AppOnPen(vuv::pen::kDown, nextX, y);
  EXPECT_EQ(Requested(), 0u);
  AppOnPen(vuv::pen::kDown, nextX, y);
  EXPECT_EQ(Requested(), static_cast<std::uint32_t>(ZQAPPSTATE_TITLE));
}

TEST_F(Transitions, PauseOnlyInThePhasesThatAllowIt) {
  for (std::uint32_t phase = 0; phase <= 8; ++phase) {
    Enter(ZQAPPSTATE_GAMEPLAYING, phase);
    PauseGame(true);
    const bool pausable = phase == 1 || phase == 2 || phase == 3 || phase == 6;
    EXPECT_EQ(ZQGetState(), pausable ? ZQAPPSTATE_GAMEPAUSED : ZQAPPSTATE_GAMEPLAYING) << "phase " << phase;
  }
  Enter(ZQAPPSTATE_GAMEPAUSED, kPhaseAiming);
  ResumeGame();
  EXPECT_EQ(Requested(), static_cast<std::uint32_t>(ZQAPPSTATE_GAMEPLAYING));
  EXPECT_EQ(ShellPlay().shotGuard, 2);
}

TEST_F(Transitions, CommandsPlayingAndNot) {
  struct Case {
    std::uint32_t state;
    std::uint16_t command;
    ZQStatus result;
    std::uint32_t next;
  } cases[] = {
      // The high scores while not playing, also from the game-over screen,
      // whose repaint after the command must not replay the game's end.
      {ZQAPPSTATE_TITLE, 1412, 0, ZQAPPSTATE_HIGHSCORES},
      {ZQAPPSTATE_GAMEOVER, 1412, 0, ZQAPPSTATE_HIGHSCORES},
      {ZQAPPSTATE_GAMEPLAYING, 1412, 0, 0},  // its alert, nothing else
      {ZQAPPSTATE_GAMEPAUSED, 1412, 0, 0},
      // A new game: at once when not playing; while playing only after OK,
      // which an alert that cannot be shown never gives.
      {ZQAPPSTATE_TITLE, 1400, 1, ZQAPPSTATE_GAMEPLAYING},
      {ZQAPPSTATE_GAMEOVER, 1400, 1, ZQAPPSTATE_GAMEPLAYING},
      {ZQAPPSTATE_GAMEPLAYING, 1400, 0, 0},
      // Pause and resume.
      {ZQAPPSTATE_GAMEPLAYING, 1401, 1, ZQAPPSTATE_GAMEPAUSED},
      {ZQAPPSTATE_GAMEPAUSED, 1401, 1, ZQAPPSTATE_GAMEPLAYING},
      {ZQAPPSTATE_TITLE, 1401, 1, 0},
      {ZQAPPSTATE_TITLE, 1425 + 1, 0, 0},  // not a command
  };
  for (const Case& c : cases) {
    Enter(c.state, kPhaseAiming);
    Shell().settings.gameType = kEndless;
    EXPECT_EQ(MenuEvent(c.command), c.result) << "command " << c.command << " in state " << c.state;
    EXPECT_EQ(Requested(), c.next) << "command " << c.command << " in state " << c.state;
    if (c.command == 1400 && c.next) {
      EXPECT_NE(Game().phase, static_cast<std::uint32_t>(kPhaseGameOver)) << "the new game ended at once";
    }
  }
  // Exit; the sound toggle both ways.
  Enter(ZQAPPSTATE_TITLE);
  EXPECT_EQ(MenuEvent(1419), 1);
  EXPECT_EQ(Shell().exit, 1);
  ZQSetAudioType(ZQAUDIO_EFFECTS_ON);
  MenuEvent(1422);
  EXPECT_EQ(ZQGetAudioType(), ZQAUDIO_EFFECTS_OFF);
  MenuEvent(1422);
  EXPECT_EQ(ZQGetAudioType(), ZQAUDIO_EFFECTS_ON);
}

TEST_F(Transitions, TheWindowsPaintOfAFinishedGamePlaysItsEndAgain) {
  Enter(ZQAPPSTATE_GAMEOVER, kPhaseNextRound);
  AppOnPaint();
  EXPECT_EQ(Requested(), static_cast<std::uint32_t>(ZQAPPSTATE_GAMEPLAYING));
  EXPECT_EQ(Game().phase, static_cast<std::uint32_t>(kPhaseGameOver));
  // Not over a change already asked for.
  Enter(ZQAPPSTATE_GAMEOVER, kPhaseNextRound);
  AppRequestNewState(ZQAPPSTATE_HIGHSCOREENTRY, false);
  AppOnPaint();
  EXPECT_EQ(Requested(), static_cast<std::uint32_t>(ZQAPPSTATE_HIGHSCOREENTRY));
}

TEST_F(Transitions, TheDialogsKeysSteerTheSlingshot) {
  ZQResetControls();  // the game's masks, with their default keys
  ZQControls controls;
  controls.start(&vuv::AppDescription(), ResetControls);
  Shell().controls = &controls;
  const int fire = vuv::controls::SlotForMask(16), left = vuv::controls::SlotForMask(4);
  ASSERT_NE(vuv::controls::SlotKey(fire), 0u);
  MapGlobalKeysToSlingshot();
  const std::uint32_t oldFire = vuv::controls::SlotKey(fire);
  EXPECT_EQ(controls.keyMap(static_cast<int>(oldFire)), 0);
  EXPECT_EQ(controls.keyMap(static_cast<int>(vuv::controls::SlotKey(left))), 2);
  // As the controls dialog leaves it: fire moved to 'Z'.
  vuv::controls::SetSlotKey(fire, 'Z');
  MapGlobalKeysToSlingshot();
  EXPECT_EQ(controls.keyMap('Z'), 0);
  EXPECT_EQ(controls.keyMap(static_cast<int>(oldFire)), vuv::controls::kNoButton);
  Shell().controls = nullptr;
}

}  // namespace
