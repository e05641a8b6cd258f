// The screens outside play: title, difficulty choice, instruction pages and
// high scores. Each is drawn whole every frame and flushed whole.
#include <cstdlib>

#include "calls.h"
#include "display.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "screens.h"
#include "shell.h"
#include "slingshot.h"
#include "vuv/graphics/fonts.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"
#include "vuv/highscore.h"
#include "vuv/system.h"
#include "vuv/ui/ui_manager.h"
#include "world.h"

namespace kabloomo {
namespace {

constexpr std::int16_t kTextFont = 1;
constexpr std::uint8_t kBlack = 0, kWhite = 255;

void Blob(std::uint16_t id, int xi, int yi) { QueueBlob(id, L(xi), L(yi), false); }

void UiDrawAndFlush() {
  FlushGamePipe();
  if (CUIManager* ui = Shell().ui) ui->draw();
  FlushGamePipe();
  ZQFlushScreen(nullptr);
}

bool IsSmartphone() { return (ZQGetDevicePlatform() >> 8) == 4; }

void GameTypeTitle() {
  if (Shell().settings.gameType == kEndless)
    Blob(88, 391, 390);
  else
    Blob(89, 389, 388);
}

// A column of texts from `first` to `last` from (x, y), each line `step`
// lower, with the given exceptions.
struct TextRun {
  std::uint16_t first, last;
  int step;                 // layout index of the usual line advance
  std::uint16_t wideAfter;  // the text after which the advance is `wideStep`; 0 none
  int wideStep;
};

void DrawRun(const TextRun& run, std::int16_t x, std::int16_t y) {
  for (std::uint16_t id = run.first; id <= run.last; ++id) {
    DrawShadowText(id, x, y, ZQTEXT_LEFT, kTextFont, kBlack, kWhite);
    y = static_cast<std::int16_t>(y + L(id == run.wideAfter ? run.wideStep : run.step));
  }
}

}  // namespace

void DrawExitMark() {
  if (!IsSmartphone()) QueueBlob(128, L(48), L(47), false);
}

void DrawTitleScreen() {
  ZQDrawToBackBuffer();
  ZQDrawPlane(kPlaneForest);
  DrawExitMark();
  Blob(87, 393, 392);
  Blob(93, 385, 384);
  Blob(94, 383, 382);
  Blob(95, 381, 380);
  Blob(101, 371, 370);
  Blob(100, 387, 386);
  ButtonListDraw();
  UiDrawAndFlush();
}

void DrawChoiceScreen() {
  ZQDrawToBackBuffer();
  ZQDrawPlane(kPlaneForest);
  DrawExitMark();
  GameTypeTitle();
  Blob(96, 379, 378);
  Blob(97, 377, 376);
  Blob(98, 375, 374);
  Blob(102, 369, 368);
  Blob(99, 373, 372);
  ButtonListDraw();
  UiDrawAndFlush();
}

void DrawHighScoreScreen() {
  ZQDrawToBackBuffer();
  ZQFillPlane(255);
  QueueBlob(128, L(48), L(47), false);  // also on a Smartphone: the only way back here
  GameTypeTitle();
  FlushGamePipe();
  ZQSetFont(kTextFont);
  const std::uint32_t difficulty = Shell().settings.difficulty;
  DrawShadowText(static_cast<std::uint16_t>(1503 + difficulty), L(395), L(394), ZQTEXT_CENTRE, kTextFont, 123, kWhite);
  if (ZQHighscoreTable* table = CurrentTable()) ZQDrawHighscoreTable(table, -1, L(401), L(400), L(399), L(398), 75);
  UiDrawAndFlush();
  ZQRestoreFont();
}

namespace {

// The instruction pages' demonstration eggs, in the egg pool (no game can
// be resumed from here).
struct DemoEgg {
  std::uint32_t colour, special;
  std::int32_t dx, dy;  // world units from the group's first egg
};
constexpr std::int32_t kCell = 1792, kHalfCell = 896, kRow = 1536;
constexpr DemoEgg kPage0Eggs[] = {{2, 0, 0, 0},
                                  {3, 0, kCell, 0},
                                  {4, 0, 2 * kCell, 0},
                                  {2, 0, kHalfCell, kRow},
                                  {2, 0, kHalfCell + kCell, kRow},
                                  {1, 0, kCell, 2 * kRow}};
constexpr DemoEgg kPage1Eggs[] = {{5, 0, 0, 0},
                                  {2, 0, kCell, 0},
                                  {4, 0, 2 * kCell, 0},
                                  {1, 0, -kHalfCell, kRow},
                                  {2, 0, kHalfCell, kRow},
                                  {4, 0, kHalfCell + kCell, kRow},
                                  {2, 0, 0, 2 * kRow},
                                  {1, 0, kCell, 2 * kRow}};

void PlaceEggs(const DemoEgg* eggs, int count, int& slot, std::int32_t x, std::int32_t y) {
  for (int i = 0; i < count && slot < kEggPoolSize; ++i, ++slot)
    EggInit(PoolEgg(slot), eggs[i].colour, eggs[i].special, kStateAttached, x + eggs[i].dx, y + eggs[i].dy, 0, 0,
            false);
}

// A column of the specials, each row one egg further to the left.
void PlaceSpecials(int& slot) {
  static constexpr std::uint32_t kRows[][3][2] = {
      {{1, 25}}, {{2, 28}, {3, 27}, {4, 26}}, {{5, 34}, {6, 33}, {1, 32}}, {{3, 31}, {2, 30}}, {{5, 29}}};
  const std::int32_t x = world(L(237)), step = world(L(235) + L(402));
  std::int32_t y = world(L(236));
  for (const auto& row : kRows) {
    for (int i = 0; i < 3 && row[i][0] != 0 && slot < kEggPoolSize; ++i, ++slot)
      EggInit(PoolEgg(slot), row[i][0], row[i][1], kStateAttached, x - i * kCell, y, 0, 0, false);
    y += step;
  }
}

// Page 0's slingshot in the play field's own slots: its frame, an egg
// loaded in the middle of the frame, the pouch half an egg below that egg,
// and the bands pulled straight up.
constexpr FixedObject kDemoSling[] = {kSlingshotFrame, kShot, kPouchSprite, kSlingshot};

void PlaceSlingshot() {
  FieldObject& frame = Fixed(kSlingshotFrame);
  BannerInit(frame, 1, kStateIdle, world(L(243)), world(L(242)), 0);
  SlingshotInit(Fixed(kSlingshot), kKindSlingshot, kStateShown, 90);
  FieldObject& egg = Fixed(kShot);
  EggInit(egg, 2, 0, kStateLoaded, 0, 0, 0, 0, false);
  ObjectMoveTo(egg, frame.x + (frame.width - egg.width) / 2, frame.y + (frame.height - egg.height) / 2);
  SpriteInit(Fixed(kPouchSprite), 17, kStateCarried, egg.x, egg.y + world(L(402)) / 2, 0, 0);
}

// The egg of page 1 that shakes: the middle one of its second row.
constexpr int kShakingDemoEgg = 4;

}  // namespace

void BuildInstructionsPage() {
  for (FieldObject& egg : Game().eggs) ObjectClear(egg);
  for (FixedObject i : kDemoSling) ObjectClear(Fixed(i));
  const std::uint8_t page = Game().instructionsPage;
  int slot = 0;
  if (page == 0) {
    PlaceEggs(kPage0Eggs, 6, slot, world(L(241)), world(L(240)));
    PlaceSlingshot();
  }
  if (page == 1) {
    PlaceEggs(kPage1Eggs, 8, slot, world(L(239)), world(L(238)));
    SetEggShaking(PoolEgg(kShakingDemoEgg), 1);
    PlaceSpecials(slot);
  }
  ButtonListReset();
  ButtonListAdd(131, L(326), L(325));
  if (page > 0) ButtonListAdd(131, L(324), L(325));
  ButtonListSelect(0);
}

void DrawInstructionsScreen() {
  ZQDrawToBackBuffer();
  ZQDrawPlane(kPlaneForest);
  DrawExitMark();
  FlushGamePipe();
  switch (Game().instructionsPage) {
    case 0: {
      DrawAllEggs();
      for (FixedObject i : kDemoSling) ObjectDraw(Fixed(i));
      FlushGamePipe();
      DrawRun({1800, 1806, 333, 1802, 332}, L(335), L(334));
      DrawRun({1807, 1813, 333, 0, 0}, L(330), L(329));
      Blob(104, 326, 325);
      break;
    }
    case 1: {
      // A fresh wobble every frame, as a shaking egg has in play.
      SetEggJitter(PoolEgg(kShakingDemoEgg), std::rand() % 3 - 1, std::rand() % 3 - 1);
      DrawAllEggs();
      DrawRun({1820, 1826, 333, 1823, 332}, L(330), L(327));
      DrawRun({1827, 1831, 331, 0, 0}, L(323), L(322));
      Blob(103, 324, 325);
      Blob(104, 326, 325);
      break;
    }
    default: {
      DrawRun({1840, 1844, 333, 0, 0}, L(317), L(316));
      DrawRun({1845, 1853, 333, 0, 0}, L(317), L(315));
      Blob(103, 324, 325);
      Blob(105, 326, 325);
      break;
    }
  }
  ButtonListDraw();
  UiDrawAndFlush();
}

}  // namespace kabloomo
