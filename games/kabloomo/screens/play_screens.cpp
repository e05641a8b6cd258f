// The play screen, its pause overlay and the statistics of a finished game.
#include "calls.h"
#include "game/arena.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "screens.h"
#include "shell.h"
#include "vuv/graphics/fonts.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"
#include "vuv/ui/ui_manager.h"

namespace kabloomo {
namespace {

// Builds a play or pause frame through the dirty tiles: mark, build rectangles, draw, flush,
// clear. The statistics screen leaves the tiles out and flushes the whole back buffer. Both use
// DrawStatsRows, which only adds rows to what is drawn and presents nothing, so its caller must
// select the back buffer first and flush afterwards.
constexpr std::int16_t kTextFont = 1;
constexpr std::uint8_t kBlack = 0, kWhite = 255;

void Text(std::uint16_t id, int x, int y, std::uint8_t align = ZQTEXT_LEFT) {
  DrawShadowText(id, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), align, kTextFont, kBlack, kWhite);
}
void TextNumber(std::uint16_t id, std::int32_t n, int x, int y, std::uint8_t align = ZQTEXT_LEFT) {
  DrawShadowTextNumber(id, n, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), align, kTextFont, kBlack,
                       kWhite);
}

// The statistics rows over whatever is drawn already.
void DrawStatsRows() {
  const GameRecord& g = Game();
  const int labelX = L(13), valueX = L(13) + L(12);
  int y = L(11);
  const int step = L(10);
  const std::uint32_t minutes = g.secondsPlayed / 60, seconds = g.secondsPlayed % 60;
  Text(1540, labelX, y);
  TextNumber(1546, static_cast<std::int32_t>(minutes), valueX, y);
  // The seconds are a second text, moved 8 right when the minutes have two digits: 754 seconds
  // give ": 12" and then ":34", 65 seconds give ": 1" and ":05".
  DrawShadowTextTwoDigits(1546, static_cast<std::int32_t>(seconds),
                          static_cast<std::int16_t>(valueX + L(9) + (minutes >= 10 ? 8 : 0)),
                          static_cast<std::int16_t>(y), ZQTEXT_LEFT, kTextFont, kBlack, kWhite);
  y += step;
  Text(1541, labelX, y);
  Text(1546, valueX, y);
  Text(ComboNameText(g.bestCombo), valueX + 10, y);
  y += step;
  // The rows below: the label, then ":" with the count at the value x.
  const bool endless = g.gameType == kEndless;
  // The middle row depends on the game type: endless play shows the creatures hit, the others the
  // round less one, so round 5 shows 4.
  const struct {
    std::uint16_t label;
    std::int32_t value;
  } rows[] = {{1542, g.babiesHatched},
              {static_cast<std::uint16_t>(endless ? 1543 : 1548), endless ? g.creaturesHit : RoundInDifficulty() - 1},
              {1544, static_cast<std::int32_t>(ScoreGet())}};
  for (const auto& row : rows) {
    Text(row.label, labelX, y);
    TextNumber(1546, row.value, valueX, y);
    y += step;
  }
}

}  // namespace

// Combos 3 to 9 map to ids 1551 to 1557, so 5 gives 1553; a value outside that range, 10 included,
// falls back to 1550.
std::uint16_t ComboNameText(std::int32_t bestCombo) {
  return bestCombo >= 3 && bestCombo <= 9 ? static_cast<std::uint16_t>(1548 + bestCombo) : 1550;
}

void DrawPausedScreen() {
  DrawExitMark();
  QueueBlob(76, L(267), L(266), false);
  FlushGamePipe();
}

void DrawGameScreen() {
  DirtyMarkAll();
  ZQDrawToBackBuffer();
  DirtyBuildRects();
  DrawBackground();
  const std::uint32_t state = ZQGetState();
  // While paused the play field is not drawn at all; the overlay stands on the bare background.
  if (state == ZQAPPSTATE_GAMEPAUSED) {
    DrawPausedScreen();
  } else {
    DrawPlayField();
  }
  const std::uint32_t phase = GetGamePhase();
  // The phase alone is not enough: a game paused during set-up keeps its phase, and the prompts
  // would appear over the pause overlay.
  if (state == ZQAPPSTATE_GAMEPLAYING && (phase == kPhaseSetUp || phase == kPhaseReady)) {
    if (Game().gameType == kStomped) TextNumber(1708, RoundInDifficulty(), L(314), L(313), ZQTEXT_CENTRE);
    Text(1600, L(310), L(309), ZQTEXT_CENTRE);
    Text(1601, L(308), L(307), ZQTEXT_CENTRE);
  }
  if (state == ZQAPPSTATE_GAMEPLAYING && phase == kPhaseGameOver) DrawStatsRows();
  DirtyFlushToScreen();
  // Cleared last, because the flush still needs the rectangles built above.
  DirtyClear();
}

void DrawStatsScreen() {
  ZQDrawToBackBuffer();
  ZQDrawPlane(kPlaneForest);
  for (int wall : {kFoot, kLeftWall, kRightWall, kCeiling, kBottom}) WallDraw(Fixed(wall));
  DrawExitMark();
  QueueBlob(75, L(265), L(264), false);
  FlushGamePipe();
  DrawStatsRows();
  FlushGamePipe();
  // Drawn after the rows, so that an open form, such as the name entry, lies on top of them.
  if (CUIManager* ui = Shell().ui) ui->draw();
  ZQFlushScreen(nullptr);
}

}  // namespace kabloomo
