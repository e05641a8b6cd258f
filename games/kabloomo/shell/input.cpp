// Input: window messages (keys, focus, help), letter keys, the pen by state
// with the buttons of each screen, and the paint.
#include "calls.h"
#include "ce/kernel.h"
#include "ce/user.h"
#include "game_record.h"
#include "layout_table.h"
#include "phases.h"
#include "screens.h"
#include "shell.h"
#include "slingshot.h"
#include "vuv/controls.h"
#include "vuv/graphics/redraw.h"
#include "vuv/shell.h"
#include "vuv/ui/ui_manager.h"

namespace kabloomo {
namespace {

// Turns window messages, keys and pen events into state requests, aiming and shots. The UI manager
// sees window messages before the game does, and pen events right after the exit area has been
// tested; what it handles goes no further. The rest depends on ZQGetState(), with one button
// function for each screen that has tap areas. Screens change through AppRequestNewState, and
// shared values such as penAiming in ShellPlay() link a pen press or move to the shot fired on
// release.
constexpr std::uint32_t kStylusWait = 100;  // centiseconds after a round starts
constexpr ce::WPARAM kVkReturn = 13, kVkUp = 0x26, kVkSelect = 0x29;

std::uint32_t NowCentiseconds() { return ce::GetTickCount() / 10; }

// The game type is only stored here; ChoiceButtons later passes it to AppNewGame together with the
// difficulty.
ZQStatus TitleButtons(std::int16_t x, std::int16_t y) {
  SettingsRecord& s = Shell().settings;
  if (InLayoutRect(365, 364, 363, 362, x, y)) {
    s.gameType = kStomped;
    AppRequestNewState(ZQAPPSTATE_GAMECHOICESCREEN, false);
  } else if (InLayoutRect(361, 360, 359, 358, x, y)) {
    s.gameType = kEndless;
    AppRequestNewState(ZQAPPSTATE_GAMECHOICESCREEN, false);
  } else if (InLayoutRect(357, 356, 355, 354, x, y)) {
    AppRequestNewState(ZQAPPSTATE_INSTRUCTIONS, false);
  }
  return vuv::kHandled;
}

// The row hit is the difficulty, so a tap in the second rectangle starts the stored game type at
// difficulty 1. The result is not handled even after a hit, unlike in TitleButtons.
ZQStatus ChoiceButtons(std::int16_t x, std::int16_t y) {
  SettingsRecord& s = Shell().settings;
  static constexpr int kRects[3][4] = {{353, 352, 351, 350}, {349, 348, 347, 346}, {345, 344, 343, 342}};
  for (std::uint32_t d = 0; d < 3; ++d) {
    const int* r = kRects[d];
    if (InLayoutRect(r[0], r[1], r[2], r[3], x, y)) {
      s.difficulty = d;
      AppNewGame(s.gameType, d);
      ShellPlay().shotGuard = 2;
      return vuv::kNotHandled;
    }
  }
  if (InLayoutRect(373, 372, 367, 366, x, y)) AppRequestNewState(ZQAPPSTATE_TITLE, false);
  return vuv::kNotHandled;
}

// Pages run from 0 to 2. From page 1, next shows page 2, and next again returns to the title
// without moving the page number. Previous on page 0 does nothing, and the page is rebuilt only
// when the number changed.
void InstructionButtons(std::int16_t x, std::int16_t y) {
  std::uint8_t& page = Game().instructionsPage;
  const bool previous = InLayoutRectHalfOpen(306, 305, 304, 303, x, y);
  const bool next = InLayoutRectHalfOpen(302, 301, 300, 299, x, y);
  if (next && page == 2) {
    AppRequestNewState(ZQAPPSTATE_TITLE, false);
    return;
  }
  if (next) {
    ++page;
  } else if (previous && page > 0) {
    --page;
  } else {
    return;
  }
  BuildInstructionsPage();
}

void PlayPenDown(std::int16_t x, std::int16_t y) {
  const std::uint32_t phase = GetGamePhase();
  if (phase == kPhaseReady)
    SetGamePhase(kPhaseAiming);
  else if (phase == kPhaseCleared)
    SetGamePhase(kPhaseNextRound);
  // The phase is read again because the tap may just have changed it. A tap in kPhaseReady moves
  // to kPhaseAiming and already aims, whereas one that leads to kPhaseNextRound does not aim,
  // since that phase is not in the list below.
  const std::uint32_t now = GetGamePhase();
  if ((now == kPhaseReady || now == kPhaseAiming || now == kPhasePlaying) && !Game().shotInFlight) {
    AimAtPoint(x, y);
    ShellPlay().penAiming = 1;
    ShellPlay().lastAimX = x;
    ShellPlay().lastAimY = y;
  }
}

void PlayPenUp(std::int16_t x, std::int16_t y) {
  // Lifting the pen fires only if an earlier press or move began an aim, so a tap that merely went
  // on to the next round shoots nothing when released.
  if (Shell().settings.stylusFireOff || !ShellPlay().penAiming) return;
  // Aims once more at the point of release, so the shot follows the last position even if no move
  // event reported it.
  AimAtPoint(x, y);
  SlingshotFire(Fixed(kSlingshot));
  ShellPlay().penAiming = 0;
}

}  // namespace

// Unlike the layout rectangles below, the four values are edges rather than a corner and a size,
// and points on the edges count as inside.
bool InExitArea(std::int16_t x, std::int16_t y) { return L(48) <= x && x <= L(46) && L(47) <= y && y <= L(45); }

// With x 10 and width 20, pixels 11 to 29 are inside.
bool InLayoutRect(int xi, int yi, int wi, int hi, std::int16_t px, std::int16_t py) {
  return L(xi) < px && px < L(xi) + L(wi) && L(yi) < py && py < L(yi) + L(hi);
}

// With x 10 and width 20, pixels 10 to 29 are inside.
bool InLayoutRectHalfOpen(int xi, int yi, int wi, int hi, std::int16_t px, std::int16_t py) {
  return L(xi) <= px && px < L(xi) + L(wi) && L(yi) < py && py < L(yi) + L(hi);
}

// A new press of any of the six masks becomes a pen event at (1, 1). That suits screens where the
// place does not matter, such as the high scores on a press or the finished game on a release.
void KeysAsTaps(std::uint8_t kind) {
  ZQUpdateControlStatus();
  if (ZQGetNewButtons() & (256 | 16 | 1 | 4 | 2 | 8)) AppOnPen(kind, 1, 1);
}

void RepaintScreen(bool windowPaint) {
  ZQSetFullScreen(1);
  CGLSetFullRedraw();
  const std::uint32_t state = ZQGetState();
  if (state == ZQAPPSTATE_TITLE) DrawTitleScreen();
  if (state == ZQAPPSTATE_HIGHSCORES) DrawHighScoreScreen();
  // The window's own paint of a finished game plays its end again; never
  // over a change already asked for.
  if (state == ZQAPPSTATE_GAMEOVER && windowPaint && !Shell().changePending) {
    AppRequestNewState(ZQAPPSTATE_GAMEPLAYING, false);
    SetGamePhase(kPhaseGameOver);
  }
  // The state was read before the request above, so a finished game is not drawn here in the same
  // paint.
  if (state == ZQAPPSTATE_GAMEPLAYING || state == ZQAPPSTATE_GAMEPAUSED) DrawGameScreen();
  CGLSetFullRedraw();
}

}  // namespace kabloomo

using namespace kabloomo;

ZQStatus AppOnPaint() {
  RepaintScreen(true);
  return 0;
}

ZQStatus AppOnWindowMessage(ZQWindowMessage* m) {
  ShellState& shell = Shell();
  // A message the UI manager handles leaves the stylus values below untouched.
  if (shell.ui && shell.ui->handleKeyMessage(m) == FORMS_HANDLED) return vuv::kHandled;
  ShellPlayValues& play = ShellPlay();
  // Any message other than a press clears stylusDown, so it stays set only until the next message
  // that gets this far. The position is packed in lParam, x in the low half and y in the high:
  // 0x00320014 is x 20, y 50.
  if (m->message == ce::WM_LBUTTONDOWN) {
    play.stylusX = static_cast<std::uint16_t>(m->lParam & 0xFFFF);
    play.stylusY = static_cast<std::uint16_t>((m->lParam >> 16) & 0xFFFF);
    play.stylusDown = 1;
  } else {
    play.stylusDown = 0;
  }
  const std::uint32_t state = ZQGetState();
  switch (m->message) {
    case ce::WM_ACTIVATE:
      // Only the low word tells whether the window becomes inactive; the high word carries the
      // minimised state and has to be masked off.
      if ((m->wParam & 0xFFFF) == ce::WA_INACTIVE) {
        ZQSetFullScreen(0);
        AppSavePreferences(false);
        // Pauses at once, while the loss of focus below only requests the pause and leaves the
        // change to the frame.
        PauseGame(true);
      }
      break;
    case ce::WM_SETFOCUS:
      ZQSetFullScreen(1);
      // RunGame sets full screen once more on its next frame and then clears this flag.
      shell.fullScreenPending = 1;
      break;
    case ce::WM_KILLFOCUS:
      if (state == ZQAPPSTATE_GAMEPLAYING) PauseGame(false);
      ZQSetFullScreen(0);
      break;
    case ce::WM_HELP:
      ShowHelp();
      break;
    case ce::WM_KEYDOWN:
      if (UiActive()) break;
      // Return ends a pause and so never reaches the controls object then; during play it is an
      // ordinary key for the slingshot.
      if (state == ZQAPPSTATE_GAMEPAUSED && m->wParam == kVkReturn) {
        AppRequestNewState(ZQAPPSTATE_GAMEPLAYING, false);
      } else if (state == ZQAPPSTATE_GAMEPLAYING || state == ZQAPPSTATE_GAMEPAUSED) {
        if (shell.controls)
          shell.controls->noteKeyDown(static_cast<std::uint16_t>(m->wParam), static_cast<std::uint32_t>(m->lParam), 1);
      } else if (m->wParam == kVkReturn) {
        ButtonListUpdate(true);
      }
      break;
    case ce::WM_KEYUP:
      // Not limited to the play states as the key press is, so a key held down while the state
      // changes is still reported as released.
      if (shell.controls)
        shell.controls->noteKeyDown(static_cast<std::uint16_t>(m->wParam), static_cast<std::uint32_t>(m->lParam), 0);
      if (state == ZQAPPSTATE_GAMEOVER && (m->wParam == kVkUp || m->wParam == kVkSelect))
        AppRequestNewState(ZQAPPSTATE_HIGHSCOREENTRY, false);
      break;
    default:
      break;
  }
  return vuv::kNotHandled;
}

ZQStatus AppAfterWindowMessage(ZQWindowMessage*) { return vuv::kNotHandled; }

// Only these lower-case letters count. During the instructions or a game, a and e offer to
// abandon; in the other states h asks for the high scores.
ZQStatus AppOnKey(std::uint16_t key) {
  const std::uint32_t state = ZQGetState();
  if (state == ZQAPPSTATE_INSTRUCTIONS || state == ZQAPPSTATE_GAMEPLAYING || state == ZQAPPSTATE_GAMEPAUSED) {
    if (key == 'a' || key == 'e') {
      OpenAbandonForm();
      return vuv::kHandled;
    }
    return vuv::kNotHandled;
  }
  if (key == 'h') {
    AppRequestNewState(ZQAPPSTATE_HIGHSCORES, false);
    return vuv::kHandled;
  }
  return vuv::kNotHandled;
}

ZQStatus AppOnPen(std::uint8_t kind, std::int16_t x, std::int16_t y) {
  ShellState& shell = Shell();
  ShellPlayValues& play = ShellPlay();
  // Recorded before the exit area and the forms are tested, so these hold the last pen position
  // even when the game itself does not use the event.
  play.lastAimX = x;
  play.lastAimY = y;
  if (InExitArea(x, y)) {
    shell.exit = 1;
    return vuv::kHandled;
  }
  // While a form is open or a menu shows, the event stops here even if the UI manager did not
  // handle it, so no tap reaches the game behind.
  if (shell.ui && (shell.ui->handlePen(kind, x, y) == FORMS_HANDLED || UiActive())) return vuv::kHandled;
  const bool down = kind == vuv::pen::kDown, up = kind == vuv::pen::kUp;
  switch (ZQGetState()) {
    case ZQAPPSTATE_TITLE:
      if (down) return TitleButtons(x, y);
      break;
    case ZQAPPSTATE_INSTRUCTIONS:
      if (down) InstructionButtons(x, y);
      break;
    case ZQAPPSTATE_HIGHSCORES:
      if (down) AppRequestNewState(ZQAPPSTATE_TITLE, false);
      break;
    case ZQAPPSTATE_GAMEPLAYING:
      // Pen events in the first second of a round are passed over. With a start at 5000, one at
      // 5100 is still ignored and one at 5101 counts.
      if (NowCentiseconds() - play.roundStartTick > kStylusWait) {
        if (up) {
          PlayPenUp(x, y);
        } else if (down) {
          PlayPenDown(x, y);
        } else if (kind == vuv::pen::kMove) {
          // A move starts an aim too, so a pen put down during the wait and dragged after it can
          // still fire when lifted.
          AimAtPoint(x, y);
          play.penAiming = 1;
          play.lastAimX = x;
          play.lastAimY = y;
        }
        return vuv::kHandled;
      }
      break;
    case ZQAPPSTATE_GAMEPAUSED:
      if (down) {
        DirtyMarkAll();
        // A tap in this rectangle opens the abandon form; one anywhere else resumes the game.
        if (InLayoutRect(269, 268, 271, 270, x, y)) {
          OpenAbandonForm();
        } else {
          AppRequestNewState(ZQAPPSTATE_GAMEPLAYING, false);
          play.shotGuard = 2;
        }
        return vuv::kHandled;
      }
      break;
    case ZQAPPSTATE_GAMEOVER:
      if (up) {
        AppRequestNewState(ZQAPPSTATE_HIGHSCOREENTRY, false);
        return vuv::kHandled;
      }
      break;
    case 128:
    case ZQAPPSTATE_QUIT:
      return vuv::kHandled;
    case ZQAPPSTATE_GAMECHOICESCREEN:
      if (down) return ChoiceButtons(x, y);
      break;
    default:
      break;
  }
  return vuv::kNotHandled;
}
