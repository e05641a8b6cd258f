// Kabloomo's screens: the dirty tiles and their flush rectangles, the game's
// drawing queue and blob sets, the planes each state needs, shadowed texts,
// the on-screen button list, the thick line, and one drawing routine per
// screen. Positions are entries of the layout table.
#pragma once

#include <cstdint>

#include "vuv/rect.h"
#include "vuv/status.h"

class ZQGraphicsPipe;

namespace kabloomo {

// --- dirty tiles: 10 x 10 tiles of 64 pixels ----------------------------------------
constexpr int kTiles = 10;
constexpr int kTileSize = 64;
constexpr int kMaxFlushRects = 50;

struct DirtyTiles {
  std::uint8_t flags[kTiles * kTiles];  // column x 10 + row
  std::int16_t count;                   // -1: the whole screen; else the flush rectangles built
  ZQRect rects[kMaxFlushRects];
};
DirtyTiles& Dirty();

void DirtyInit();
void DirtyClear();
void DirtyBuildRects();
void DrawBackground();
void DirtyFlushToScreen();

// --- the game's drawing queue and blob sets ----------------------------------------------
constexpr std::uint32_t kGameQueueBytes = 4096;
ZQGraphicsPipe* GameQueue();  // none before LoadGameBlobSets or when it could not be made
void QueueFill(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::uint16_t colour,
               std::uint16_t alpha);
ZQStatus LoadGameBlobSets();
void FreeGameBlobSets();

// --- planes by state ---------------------------------------------------------------
constexpr std::int16_t kPlaneForest = 2;
ZQStatus LoadGraphics(std::uint32_t state);

// --- texts ---------------------------------------------------------------------------
constexpr int kTextCapacity = 51;        // 50 characters
constexpr int kNumberTextCapacity = 31;  // 30 characters
// The text of a kSTR id cut to capacity - 1; empty when missing.
void GetResourceText(std::uint16_t id, char16_t* buffer, int capacity);
void DrawShadowText(std::uint16_t id, std::int16_t x, std::int16_t y, std::uint8_t align, std::int16_t font,
                    std::uint8_t colour, std::uint8_t shadow);
// The text, a space and the number; cut so that the number still fits.
void DrawShadowTextNumber(std::uint16_t id, std::int32_t number, std::int16_t x, std::int16_t y, std::uint8_t align,
                          std::int16_t font, std::uint8_t colour, std::uint8_t shadow);
// The text and the number with a leading 0 below 10, no space.
void DrawShadowTextTwoDigits(std::uint16_t id, std::int32_t number, std::int16_t x, std::int16_t y, std::uint8_t align,
                             std::int16_t font, std::uint8_t colour, std::uint8_t shadow);
// `text` + " " + number (or two digits), within `capacity` with the number whole.
void JoinTextNumber(const char16_t* text, std::int32_t number, bool twoDigits, char16_t* out, int capacity);

// --- the button list of the title, choice and instruction screens ------------------------
struct ButtonEntry {
  std::int16_t x, y;
  std::uint16_t blob;
};
struct ButtonList {
  ButtonEntry entries[5];
  std::int8_t count;
  std::int8_t selected;  // -1: none
  std::uint32_t lastMove;
};
ButtonList& Buttons();
void ButtonListClear();
void ButtonListReset();
void ButtonListAdd(std::uint16_t blob, std::int16_t x, std::int16_t y);
void ButtonListSelect(int index);
void ButtonListDraw();
void ButtonListUpdate(bool fire);

// --- the screens -----------------------------------------------------------------------
void DrawTitleScreen();
void DrawChoiceScreen();
void BuildInstructionsPage();
void DrawInstructionsScreen();
void DrawHighScoreScreen();
void DrawGameScreen();
void DrawPausedScreen();
void DrawStatsScreen();
void DrawExitMark();  // not on a Smartphone
// The combo name text of a best combo.
std::uint16_t ComboNameText(std::int32_t bestCombo);

}  // namespace kabloomo
