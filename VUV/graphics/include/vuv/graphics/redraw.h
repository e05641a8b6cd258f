// Incremental redraw: the logical screen as a grid of 20 x 20 cells. Drawing
// code marks the areas it changes, asks whether an area needs redrawing,
// turns the marked cells into at most 20 rectangles (one span per row, rows
// with the same span merged), redraws the background and flushes only
// there, and clears the marks for the next frame:
//
//   mark ... CGLCalculateDirtyRects(); CGLDrawPlaneInDirtyRects(background);
//   draw what CGLIsDirty says ...; CGLFlushDirtyRects(); CGLResetDirtyGrid();
//
// While the full-redraw flag is set every area counts as dirty, marks do
// nothing, and the whole-screen operations are used.
#pragma once

#include <cstdint>

#include "vuv/rect.h"
#include "vuv/status.h"

class ZQGraphicsPipe;

// Takes the logical screen's size, makes cells of ceil(width / 20) x
// ceil(height / 20) pixels and sets full redraw, so the first frame draws
// everything. 0.
ZQStatus CGLStartIncremental();
ZQStatus CGLStopIncremental();  // does nothing; 0

void CGLSetFullRedraw();
std::uint8_t CGLIsFullRedraw();
// Clears the flag and every mark.
void CGLResetDirtyGrid();

// Marks the cells under the area; an area partly off the screen is pinned
// to the border cells, and one with no width or height marks nothing.
void CGLMarkDirty(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height);
void CGLMarkDirtyRect(const ZQRect* rect);
// 1 when a cell under the area is marked, or full redraw is set; else 0.
std::uint8_t CGLIsDirty(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height);
std::uint8_t CGLIsDirtyRect(const ZQRect* rect);

// Builds the rectangle list from the marks; the cells between the first and
// last mark of a row become marked too. Nothing while full redraw is set.
// Rectangles may reach past the screen's right or bottom edge by less than
// a cell; the fills, copies and flush clip them.
void CGLCalculateDirtyRects();
// In each rectangle (full redraw: the whole drawing plane): a fill in the
// colour id, the background plane's pixels at the same position, the same
// queued into `pipe` (full redraw draws the plane at once), or the flush to
// the window.
void CGLClearDirtyRects(std::uint8_t colourId);
void CGLDrawPlaneInDirtyRects(std::int16_t planeId);
void CGLQueuePlaneInDirtyRects(ZQGraphicsPipe* pipe, std::int16_t planeId);
void CGLFlushDirtyRects();

namespace vuv::graphics {

constexpr int kGridCells = 20;

struct DirtyGrid {
  std::uint16_t logicalWidth = 0;
  std::uint16_t logicalHeight = 0;
  std::uint16_t cellWidth = 0;
  std::uint16_t cellHeight = 0;
  std::uint32_t rows[kGridCells] = {};  // bit c of row r: cell (c, r) is dirty
  ZQRect rects[kGridCells] = {};
  std::uint16_t rectCount = 0;
  std::uint8_t fullRedraw = 0;
};

const DirtyGrid& Grid();
// As at the program's start: no size, no marks, no rectangles.
void ResetGrid();

}  // namespace vuv::graphics
