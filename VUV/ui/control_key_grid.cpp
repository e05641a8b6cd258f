// On-screen keyboard: a grid of blob keys whose characters go to the form
// as if typed, with a one-shot shift and a caps lock.
#include <algorithm>

#include "control_parts.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/text.h"

using namespace vuv::ui;

namespace {

// Implements an on-screen keyboard as a grid of cells, where cells_ holds for each cell the index
// of its key in keys_, or kNoKey. Arrow keys and the pen move the selection, and Enter or a
// release presses the selected key by passing its character to the form. Shift and caps are keys
// like the others: their codes come back from the form to handleKey, which flips the flags. As the
// form's callback may destroy the grid during a press, nothing may touch the grid after one
// without checking alive_.
constexpr std::uint16_t kShiftKey = 16;
constexpr std::uint16_t kCapsKey = 20;

// Rounds up for positive sizes: a blob 33 wide over cells of 16 gives (33 + 15) / 16 = 3 cells.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

CFormsKeyGrid::CFormsKeyGrid(CFormsForm* form) : CFormsControl(form), alive_(std::make_shared<bool>(true)) {}

// press holds its own copy of the shared pointer, so it can still read the flag once the grid is
// gone.
CFormsKeyGrid::~CFormsKeyGrid() { *alive_ = false; }

ZQStatus CFormsKeyGrid::init(const FormsControlDesc* desc) {
  initShared(desc, true);
  const FormsKeyGridFields& f = desc->keyGrid;
  columns_ = f.columns;
  rows_ = f.rows;
  // A cell of no size counts as one pixel, so nothing divides by zero.
  cellWidth_ = std::max<std::int16_t>(f.cellWidth, 1);
  cellHeight_ = std::max<std::int16_t>(f.cellHeight, 1);
  font_ = f.font;
  // Must come before addKey, which writes into these cells. They are stored row by row: with 10
  // columns, column 3 of row 2 is cell 23.
  cells_.assign(static_cast<std::size_t>(columns_) * rows_, kNoKey);
  keys_.clear();
  keys_.reserve(f.keyCount);
  for (int k = 0; f.keys && k < f.keyCount; ++k) addKey(f.keys[k]);
  layout();
  return 0;
}

void CFormsKeyGrid::addKey(FormsKey key) {
  if (key.column >= columns_ || key.row >= rows_) {
    ZQTrace(vuv::trace::kError, "CFormsKeyGrid: key %d at %d, %d lies outside the grid", key.character, key.column,
            key.row);
    return;
  }
  // A key without a shifted character gives the same one in both states.
  if (key.shifted == 0) key.shifted = key.character;
  // A key covers as many cells as its blob spans; without one, its own.
  int spanColumns = 1, spanRows = 1;
  if (key.normalBlob != FORMS_NO_BLOB) {
    spanColumns = std::max(1, CeilDiv(BlobWidth(key.normalBlob), cellWidth_));
    spanRows = std::max(1, CeilDiv(BlobHeight(key.normalBlob), cellHeight_));
  }
  // The key is kept and only its cells are cut: at column 9 of 10, a span of 2 becomes 1. Without
  // the cut the fill below would run into the next row or past the end.
  if (key.column + spanColumns > columns_ || key.row + spanRows > rows_) {
    ZQTrace(vuv::trace::kError, "CFormsKeyGrid: key %d reaches past the grid and is cut at its edge", key.character);
    spanColumns = std::min(spanColumns, columns_ - key.column);
    spanRows = std::min(spanRows, rows_ - key.row);
  }
  int index = static_cast<int>(keys_.size());
  keys_.push_back(key);
  for (int r = key.row; r < key.row + spanRows; ++r) {
    for (int c = key.column; c < key.column + spanColumns; ++c) {
      // Where keys overlap, the one added later takes the cell.
      cells_[static_cast<std::size_t>(r) * columns_ + c] = index;
    }
  }
}

void CFormsKeyGrid::layout() {
  CFormsControl::layout();
  w_ = static_cast<std::int16_t>(columns_ * cellWidth_ + 2 * margin_);
  h_ = static_cast<std::int16_t>(rows_ * cellHeight_ + 2 * margin_);
  place(w_);
}

int CFormsKeyGrid::keyAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return kNoKey;
  return cells_[static_cast<std::size_t>(row) * columns_ + column];
}

// Shift and caps cancel each other: with both on, the plain character is shown and sent.
std::uint8_t CFormsKeyGrid::shownCharacter(const FormsKey& key) const {
  return (shift_ != 0) != (caps_ != 0) ? key.shifted : key.character;
}

void CFormsKeyGrid::press(int column, int row) {
  int k = keyAt(column, row);
  if (k == kNoKey) return;
  // Tells a shift press from any other key. With shift on, a letter leaves the flag at 1, equal to
  // this copy, so it is cleared afterwards. The shift key itself flips the flag during the call,
  // the two differ, and the new state stays.
  std::uint8_t shiftBefore = shift_;
  std::uint8_t character = shownCharacter(keys_[k]);
  // The character travels through the form's callback and controls (this
  // grid among them, for its shift and caps keys); the callback may remove
  // the grid on the way.
  std::shared_ptr<bool> alive = alive_;
  form_->handleKey(character, 0, 0);
  if (!*alive) return;
  // Shift lasts one key; the shift key itself leaves it toggled.
  if (shift_ == shiftBefore) shift_ = 0;
}

FormsResult CFormsKeyGrid::move(int dc, int dr) {
  // The nearest cell with another key, so a wide key is passed over once.
  int current = keyAt(selectedColumn_, selectedRow_);
  for (int c = selectedColumn_ + dc, r = selectedRow_ + dr; c >= 0 && r >= 0 && c < columns_ && r < rows_;
       c += dc, r += dr) {
    int k = keyAt(c, r);
    if (k != kNoKey && k != current) {
      selectedColumn_ = static_cast<std::uint8_t>(c);
      selectedRow_ = static_cast<std::uint8_t>(r);
      invalidate();
      return FORMS_HANDLED;
    }
  }
  // No other key lies that way: the selection stays, and the caller may use the arrow for
  // something else.
  return FORMS_NOT_HANDLED;
}

FormsResult CFormsKeyGrid::handleKey(std::uint16_t key, std::uint8_t isVirtual) {
  // Tested before isVirtual because press sends these codes with isVirtual 0. The result is still
  // not handled, so the key travels on.
  if (key == kShiftKey || key == kCapsKey) {
    std::uint8_t& flag = key == kShiftKey ? shift_ : caps_;
    flag ^= 1;
    invalidate();
    return FORMS_NOT_HANDLED;
  }
  if (!isVirtual) return FORMS_NOT_HANDLED;
  switch (key) {
    case kKeyLeft:
      return move(-1, 0);
    case kKeyRight:
      return move(1, 0);
    case kKeyUp:
      return move(0, -1);
    case kKeyDown:
      return move(0, 1);
    case kKeyEnter:
      // The grid may no longer exist when press returns, so only a constant follows.
      press(selectedColumn_, selectedRow_);
      return FORMS_NOT_HANDLED;
    default:
      return FORMS_NOT_HANDLED;
  }
}

// The test for empty cells also keeps the clamps below valid: with no columns or no rows, their
// upper bound would be -1.
FormsResult CFormsKeyGrid::handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) {
  // The pen always goes on to the controls below the grid.
  if (!PenInside(x, y, x_, y_, w_, h_) || cells_.empty()) {
    if (pressed_) {
      pressed_ = 0;
      invalidate();
    }
    return FORMS_NOT_HANDLED;
  }
  // A tap in the margin belongs to the nearest cell.
  selectedColumn_ = static_cast<std::uint8_t>(std::clamp((x - margin_ - x_) / cellWidth_, 0, columns_ - 1));
  // With y_ 50, a margin of 2 and cells 20 high, a pen at 95 gives 43 / 20, row 2.
  selectedRow_ = static_cast<std::uint8_t>(std::clamp((y - margin_ - y_) / cellHeight_, 0, rows_ - 1));
  // The cell under the pen at release is the one pressed, so the pen may slide to another key
  // first. The state is reset and marked before press, after which the grid may be gone.
  if (state == vuv::pen::kUp) {
    pressed_ = 0;
    invalidate();
    press(selectedColumn_, selectedRow_);
  } else {
    pressed_ = 1;
    invalidate();
  }
  return FORMS_NOT_HANDLED;
}

ZQRect CFormsKeyGrid::cellRect(const ZQRect* screen, int column, int row) const {
  ZQRect cell;
  ZQSetRect(&cell, screen->x + margin_ + column * cellWidth_, screen->y + margin_ + row * cellHeight_, cellWidth_,
            cellHeight_);
  return cell;
}

void CFormsKeyGrid::draw(const ZQRect* screen, std::uint8_t opacity) {
  if (keys_.empty() || !CGLIsDirtyRect(screen)) return;
  // Compared by key, not by cell, so a wide key is highlighted whichever of its cells is selected.
  int selected = keyAt(selectedColumn_, selectedRow_);
  for (int k = 0; k < static_cast<int>(keys_.size()); ++k) {
    const FormsKey& key = keys_[k];
    ZQRect cell = cellRect(screen, key.column, key.row);
    if (!CGLIsDirtyRect(&cell)) continue;
    std::uint16_t blob = key.normalBlob;
    std::uint8_t alpha = key.normalAlpha;
    if (k == selected) {
      // A selected key without a pressed blob falls back to its focused one while pressed, even if
      // the grid has no focus.
      if (pressed_ && key.pressedBlob != FORMS_NO_BLOB) {
        blob = key.pressedBlob;
        alpha = key.pressedAlpha;
      } else if ((focused_ || pressed_) && key.focusedBlob != FORMS_NO_BLOB) {
        blob = key.focusedBlob;
        alpha = key.focusedAlpha;
      }
    }
    alpha = DrawAlpha(alpha, opacity);
    if (blob != FORMS_NO_BLOB) AppDrawBlob(blob, cell.x, cell.y, alpha);
    // The glyph follows shift and caps, which is why flipping either flag marks the whole grid.
    std::uint16_t glyph = font_ == ZQFONT_NONE ? ZQGLYPH_NONE : ZQGlyphIndex(shownCharacter(key), font_);
    if (glyph != ZQGLYPH_NONE) {
      AppDrawBlob(glyph, static_cast<std::int16_t>(cell.x + (cell.width - BlobWidth(glyph)) / 2),
                  static_cast<std::int16_t>(cell.y + (cell.height - BlobHeight(glyph)) / 2), alpha);
    }
  }
}

void CFormsKeyGrid::drawFocus(const ZQRect* screen, std::uint8_t) {
  int selected = keyAt(selectedColumn_, selectedRow_);
  // A key with its own focused blob shows the focus in draw; the fill covers just the one selected
  // cell of the others.
  if (selected == kNoKey || keys_[selected].focusedBlob != FORMS_NO_BLOB) return;
  ZQRect cell = cellRect(screen, selectedColumn_, selectedRow_);
  if (CGLIsDirtyRect(&cell)) AppFillRect(cell.x, cell.y, cell.width, cell.height, focusColour_, focusAlpha_);
}
