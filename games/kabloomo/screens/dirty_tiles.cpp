// The dirty tiles of the screens that do not redraw whole: marks, the flush
// rectangles built from them, the background restored under them and the
// copy of each to the window.
#include <algorithm>

#include "calls.h"
#include "game/arena.h"
#include "layout_table.h"
#include "screens.h"
#include "shell.h"
#include "vuv/graphics/pipe.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"
#include "vuv/ui/ui_manager.h"

namespace kabloomo {
namespace {

constexpr int kGridPixels = kTiles * kTileSize;  // 640, more than any screen

// Coordinates off the grid fall into its edge tiles, which keeps each index built from them inside
// the flag array.
int Tile(int coordinate) { return std::clamp(coordinate, 0, kGridPixels - 1) / kTileSize; }

// The count has two meanings: -1 says the whole screen is dirty, and other values are the number
// of flush rectangles.
bool WhollyDirty() { return Dirty().count == -1; }

}  // namespace

DirtyTiles& Dirty() {
  static DirtyTiles tiles{};
  return tiles;
}

void DirtyInit() {
  Dirty() = DirtyTiles{};
  // The count must differ from -1 here, or DirtyMarkAll would return before setting the flags.
  Dirty().count = 0;
  DirtyMarkAll();
}

void DirtyMarkAll() {
  if (WhollyDirty()) return;
  // The flags are set as well as the count, because DirtyTestRect looks only at the flags.
  std::fill(std::begin(Dirty().flags), std::end(Dirty().flags), 1);
  Dirty().count = -1;
}

bool DirtyAllMarked() { return WhollyDirty(); }

void DirtyMarkRect(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
  if (WhollyDirty()) return;
  // The far edge x + w counts as touched, so a box that ends exactly on a tile border also marks
  // the tile beyond it.
  int c0 = Tile(x), c1 = Tile(x + w), r0 = Tile(y), r1 = Tile(y + h);
  for (int c = c0; c <= c1; ++c)
    for (int r = r0; r <= r1; ++r) Dirty().flags[c * kTiles + r] = 1;
}

bool DirtyTestRect(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
  int c0 = Tile(x), c1 = Tile(x + w), r0 = Tile(y), r1 = Tile(y + h);
  for (int c = c0; c <= c1; ++c)
    for (int r = r0; r <= r1; ++r)
      if (Dirty().flags[c * kTiles + r]) return true;
  return false;
}

void DirtyMarkLine(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1, std::uint8_t width,
                   std::uint8_t vertical) {
  auto onScreen = [](int x, int y) { return x >= 0 && x <= L(407) && y >= 0 && y <= L(406); };
  // A line with either end off the screen is not marked at all, not even the part that shows.
  if (!onScreen(x0, y0) || !onScreen(x1, y1)) return;
  int grow = L(292), half = width / 2;
  int left = std::min(x0, x1) - grow, right = std::max(x0, x1) + grow;
  int top = std::min(y0, y1) - grow, bottom = std::max(y0, y1) + grow;
  // The line's thickness spreads across its direction: a vertical line of width 5 grows by 2 to
  // the left and to the right.
  if (vertical) {
    left -= half;
    right += half;
  } else {
    top -= half;
    bottom += half;
  }
  DirtyMarkRect(static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                static_cast<std::int16_t>(right - left), static_cast<std::int16_t>(bottom - top));
}

// Resetting the count also ends the whole-screen state, so that single marks take effect again.
void DirtyClear() {
  std::fill(std::begin(Dirty().flags), std::end(Dirty().flags), 0);
  Dirty().count = 0;
}

// Turns the flags into rectangles for DrawBackground and DirtyFlushToScreen, so it has to run
// after the last mark and before either of them.
void DirtyBuildRects() {
  DirtyTiles& d = Dirty();
  if (d.count == -1) return;
  d.count = 0;
  for (int r = 0; r < kTiles; ++r) {
    for (int c = 0; c < kTiles; ++c) {
      if (!d.flags[c * kTiles + r]) continue;
      // Scanning along the row lets a run grow in place: while the list has room, dirty tiles 2,
      // 3, 4 and 7 give one rectangle three tiles wide and another of one tile.
      bool leftDirty = c > 0 && d.flags[(c - 1) * kTiles + r];
      if (leftDirty) {
        d.rects[d.count - 1].width = static_cast<std::int16_t>(d.rects[d.count - 1].width + kTileSize);
      } else if (d.count < kMaxFlushRects) {
        d.rects[d.count++] = ZQRect{static_cast<std::int16_t>(c * kTileSize), static_cast<std::int16_t>(r * kTileSize),
                                    kTileSize, kTileSize};
      }
    }
  }
}

void DrawBackground() {
  const bool forest = Shell().settings.showForest != 0;
  DirtyTiles& d = Dirty();
  if (d.count == -1) {
    if (forest) {
      ZQDrawPlane(kPlaneForest);
    } else {
      ZQRect all{0, 0, L(407), L(406)};
      ZQFillRect(255, &all);
      // The plain fill has just covered the foot, so it is drawn again, except while the game is
      // paused.
      if (ZQGetState() != ZQAPPSTATE_GAMEPAUSED) WallDraw(Fixed(kFoot));
    }
    return;
  }
  for (int i = d.count - 1; i >= 0; --i) {
    const ZQRect& r = d.rects[i];
    if (forest)
      ZQDrawSpriteRect(kPlaneForest, &r, r.x, r.y);
    else
      ZQFillRect(255, &r);
  }
}

void DirtyFlushToScreen() {
  DirtyTiles& d = Dirty();
  CUIManager* ui = Shell().ui;
  if (d.count == -1) {
    if (ui) ui->draw();
    ZQFlushScreen(nullptr);
    return;
  }
  for (int i = d.count - 1; i >= 0; --i) {
    // The interface is drawn again before each copy, so it lies over the picture in each
    // rectangle. With a count of zero nothing is drawn or copied.
    if (ui) ui->draw();
    ZQFlushScreen(&d.rects[i]);
  }
}

}  // namespace kabloomo
