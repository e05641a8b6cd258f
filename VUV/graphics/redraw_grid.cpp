// The dirty grid: cells of a coordinate, marking and testing areas, and the
// rectangles built from the marks.
#include <array>

#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"

namespace vuv::graphics {
namespace {

DirtyGrid& TheGrid() {
  static DirtyGrid grid;
  return grid;
}

constexpr int kLastCell = kGridCells - 1;

// Entry n is a run of n + 1 low bits.
constexpr auto kSpanMasks = [] {
  std::array<std::uint32_t, 22> masks{};
  // Entry 2 is (2 << 2) - 1 = 7, three low bits.
  for (int n = 0; n < 22; ++n) masks[static_cast<std::size_t>(n)] = (std::uint32_t{2} << n) - 1;
  return masks;
}();

// Before the grid starts the size is 0: every coordinate then maps to the
// first (negative) or the last cell, and nothing divides by 0.
int ColumnOf(int x) {
  const DirtyGrid& g = TheGrid();
  // Coordinates off the screen count as the nearest edge cell, so an area wholly outside still
  // marks or tests the cells at that edge.
  if (x < 0) return 0;
  if (x >= g.logicalWidth) return kLastCell;
  return x / g.cellWidth;
}

int RowOf(int y) {
  const DirtyGrid& g = TheGrid();
  if (y < 0) return 0;
  if (y >= g.logicalHeight) return kLastCell;
  return y / g.cellHeight;
}

// Bits c1 to c2 inclusive: Span(3, 5) is 7 << 3 = 0x38. Needs c1 <= c2, which CellsOf and the bit
// searches ensure.
std::uint32_t Span(int c1, int c2) { return kSpanMasks[static_cast<std::size_t>(c2 - c1)] << c1; }

// The cells under an area, false for an area with no width or height (its
// last column would come before its first).
bool CellsOf(int x, int y, int width, int height, int* c1, int* r1, int* c2, int* r2) {
  if (width <= 0 || height <= 0) return false;
  *c1 = ColumnOf(x);
  *r1 = RowOf(y);
  *c2 = ColumnOf(x + width - 1);
  *r2 = RowOf(y + height - 1);
  return true;
}

void MarkCells(int c1, int r1, int c2, int r2) {
  for (int r = r1; r <= r2; ++r) TheGrid().rows[r] |= Span(c1, c2);
}

bool AnyCellDirty(int c1, int r1, int c2, int r2) {
  for (int r = r1; r <= r2; ++r) {
    if (TheGrid().rows[r] & Span(c1, c2)) return true;
  }
  return false;
}

// The mask must not be 0, for which both builtins are undefined; CGLCalculateDirtyRects skips
// empty rows first.
int FirstBit(std::uint32_t mask) { return __builtin_ctz(mask); }
int LastBit(std::uint32_t mask) { return 31 - __builtin_clz(mask); }

}  // namespace

const DirtyGrid& Grid() { return TheGrid(); }

void ResetGrid() { TheGrid() = DirtyGrid{}; }

}  // namespace vuv::graphics

using vuv::graphics::TheGrid;

// Takes the logical screen's size once, so a later change of size reaches the grid only when this
// runs again.
ZQStatus CGLStartIncremental() {
  vuv::graphics::DirtyGrid& g = TheGrid();
  g.logicalWidth = static_cast<std::uint16_t>(ZQGetScreenWidth());
  g.logicalHeight = static_cast<std::uint16_t>(ZQGetScreenHeight());
  // Rounded up so that the cells cover the whole width and no x on the screen divides to a column
  // past kLastCell. The last cells may therefore reach beyond the screen edge.
  g.cellWidth = static_cast<std::uint16_t>((g.logicalWidth + vuv::graphics::kLastCell) / vuv::graphics::kGridCells);
  g.cellHeight = static_cast<std::uint16_t>((g.logicalHeight + vuv::graphics::kLastCell) / vuv::graphics::kGridCells);
  // The first frame is drawn whole; marks are ignored until CGLResetDirtyGrid clears this.
  g.fullRedraw = 1;
  return vuv::status::kOk;
}

ZQStatus CGLStopIncremental() { return vuv::status::kOk; }

void CGLSetFullRedraw() { TheGrid().fullRedraw = 1; }

std::uint8_t CGLIsFullRedraw() { return TheGrid().fullRedraw; }

// Begins a new round: areas are marked next, then CGLCalculateDirtyRects builds the list that the
// drawing and the flush read. The old list stays until then.
void CGLResetDirtyGrid() {
  vuv::graphics::DirtyGrid& g = TheGrid();
  g.fullRedraw = 0;
  for (std::uint32_t& row : g.rows) row = 0;
}

void CGLMarkDirty(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height) {
  int c1, r1, c2, r2;
  if (TheGrid().fullRedraw || !vuv::graphics::CellsOf(x, y, width, height, &c1, &r1, &c2, &r2)) return;
  vuv::graphics::MarkCells(c1, r1, c2, r2);
}

void CGLMarkDirtyRect(const ZQRect* rect) { CGLMarkDirty(rect->x, rect->y, rect->width, rect->height); }

// Works by whole cells, so an area can be reported dirty because of a mark elsewhere in a cell
// they share.
std::uint8_t CGLIsDirty(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height) {
  if (TheGrid().fullRedraw) return 1;
  int c1, r1, c2, r2;
  if (!vuv::graphics::CellsOf(x, y, width, height, &c1, &r1, &c2, &r2)) return 0;
  return vuv::graphics::AnyCellDirty(c1, r1, c2, r2) ? 1 : 0;
}

std::uint8_t CGLIsDirtyRect(const ZQRect* rect) { return CGLIsDirty(rect->x, rect->y, rect->width, rect->height); }

void CGLCalculateDirtyRects() {
  vuv::graphics::DirtyGrid& g = TheGrid();
  if (g.fullRedraw) return;
  g.rectCount = 0;
  // No row has -2 just before it, so the first marked row starts a rectangle.
  int previousRow = -2;
  for (int r = 0; r < vuv::graphics::kGridCells; ++r) {
    std::uint32_t mask = g.rows[r];
    if (mask == 0) continue;
    int c1 = vuv::graphics::FirstBit(mask), c2 = vuv::graphics::LastBit(mask);
    // The rectangle spans from the first to the last marked cell, gaps included. Marks in cells 2
    // and 5 also set 3 and 4, so CGLIsDirty then reports what lies in the gap, which is redrawn
    // too.
    g.rows[r] |= vuv::graphics::Span(c1, c2);
    ZQRect rect{static_cast<std::int16_t>(c1 * g.cellWidth), static_cast<std::int16_t>(r * g.cellHeight),
                static_cast<std::int16_t>((c2 - c1 + 1) * g.cellWidth), static_cast<std::int16_t>(g.cellHeight)};
    ZQRect* last = g.rectCount > 0 ? &g.rects[g.rectCount - 1] : nullptr;
    // Adjacent rows with the same columns grow one rectangle: rows 3 and 4, both covering cells 2
    // to 5, become a single one two cells high. A row adds at most one entry.
    if (last && previousRow == r - 1 && last->x == rect.x && last->width == rect.width) {
      last->height = static_cast<std::int16_t>(last->height + g.cellHeight);
    } else {
      g.rects[g.rectCount++] = rect;
    }
    previousRow = r;
  }
}
