// The pop-up menu: a framed list of rows; submenus open beside it, toward
// the side of the screen with more room.
#include <algorithm>

#include "menu_internal.h"
#include "vuv/app.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/menu_hooks.h"
#include "vuv/ui/text.h"

namespace {

// Rows the up and down keys pass over.
constexpr std::uint16_t kNotSelectable = MENU_ITEM_SEPARATOR | MENU_ITEM_DISABLED | MENU_ITEM_HIDDEN;

// Virtual key codes; handleKey compares them only once it has dealt with keys whose isVirtual is
// 0.
constexpr std::uint16_t kEnter = 13, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kSoftLeft = 112, kSoftRight = 113;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and
// throw a menu off the far side of the screen.
std::int16_t Clamp16(std::int64_t v) { return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767)); }

}  // namespace

CMenuPopup::~CMenuPopup() { vuv::ui::FreeMenuLook(&look_); }

// Turns the record's placement flags into an anchor on an edge or in the middle of the screen;
// layout() then grows the menu from there. On a screen 240 wide MENU_PLACE_RIGHT gives x 240, from
// which layout() takes the menu's width.
ZQStatus CMenuPopup::load(const std::uint8_t* record, std::uint32_t size) {
  std::uint8_t flags = size >= 2 ? record[1] : 0;
  // A record that names no edge is placed at the top left.
  if (!(flags & 0x0F)) flags = MENU_PLACE_TOP | MENU_PLACE_LEFT;
  std::int16_t width = ZQGetScreenWidth(), height = ZQGetScreenHeight();
  std::int16_t x = (flags & MENU_PLACE_LEFT)    ? 0
                   : (flags & MENU_PLACE_RIGHT) ? width
                                                : static_cast<std::int16_t>(width / 2);
  std::int16_t y = (flags & MENU_PLACE_TOP)      ? 0
                   : (flags & MENU_PLACE_BOTTOM) ? height
                                                 : static_cast<std::int16_t>(height / 2);
  return loadAt(record, size, x, y, flags);
}

ZQStatus CMenuPopup::loadAt(const std::uint8_t* record, std::uint32_t size, std::int16_t x, std::int16_t y,
                            std::uint8_t flags) {
  // The record is read into a local look first, so one that fails leaves the old look, anchor and
  // layout as they were.
  CMenuLook look;
  if (vuv::ui::ReadMenuLook(record, size, &look) < 0) return -1;
  // look_ takes over what the new look holds, so its old contents have to be freed before the
  // assignment.
  vuv::ui::FreeMenuLook(&look_);
  look_ = look;
  flags_ = flags;
  anchorX_ = x;
  anchorY_ = y;
  layout();
  return 0;
}

// Measures the rows that are not hidden, sizes and places the box, then fixes the columns that
// draw() uses. It must run again after a change to the items, the flags or the anchor.
void CMenuPopup::layout() {
  using vuv::ui::SizeOfBlob;
  // Marks the old area before it is replaced, so that what the menu used to cover is redrawn; the
  // call at the end marks the new one.
  CGLMarkDirtyRect(&area_);
  // Row numbers shift when items are hidden or shown, so a selection from the last layout can't be
  // kept.
  selected_ = -1;
  current_ = -1;
  std::int16_t margin = AppGetMenuItemPadding(look_.font);
  // All rows share one height, the largest that a text line, separator, arrow or icon needs. That
  // lets handlePen() find a row by one division.
  int rowHeight = AppGetFontLineHeight(look_.font) + AppGetMenuRowPadding(look_.font);
  int arrowWidth = 0, textWidth = 0, iconWidth = 0, rows = 0;
  char16_t text[vuv::ui::kMenuTextCapacity];
  for (std::uint16_t i = 0; i < look_.itemCount; ++i) {
    const CMenuItem& item = look_.items[i];
    if (item.flags & MENU_ITEM_HIDDEN) continue;
    ++rows;
    if (item.flags & MENU_ITEM_SEPARATOR) {
      // A separator's text field holds the number of an image, not of a string, so it is measured
      // as a blob.
      vuv::ui::BlobSize line = SizeOfBlob(item.text);
      textWidth = std::max<int>(textWidth, line.width);
      rowHeight = std::max<int>(rowHeight, line.height);
    } else {
      vuv::ui::MenuText(item.text, text);
      textWidth = std::max(textWidth, ZQTextWidth(text, vuv::ui::ItemFont(look_, item), 0xFFFF) + margin);
    }
    // The arrow column is measured from the first arrow image, because side_, which picks the
    // arrow to draw, is known only once the width is.
    if (item.flags & MENU_ITEM_SUBMENU) {
      vuv::ui::BlobSize arrow = SizeOfBlob(look_.arrows[0]);
      arrowWidth = std::max(arrowWidth, arrow.width + margin);
      rowHeight = std::max<int>(rowHeight, arrow.height);
    }
    if (item.flags & MENU_ITEM_ICON) {
      vuv::ui::BlobSize icon = SizeOfBlob(item.icon);
      iconWidth = std::max(iconWidth, icon.width + margin);
      rowHeight = std::max<int>(rowHeight, icon.height);
    }
  }
  // A row height of 0 counts as 1.
  rowHeight = std::clamp(rowHeight, 1, 0x7FFF);
  // Sizes and places in 64 bits: a record of many tall rows passes 32.
  std::int64_t width = arrowWidth + textWidth + iconWidth + 2;
  // An empty menu, or one with all its items hidden, has height 0 here and ends up with just its
  // frame.
  std::int64_t height = static_cast<std::int64_t>(rowHeight) * rows;
  frame_ = vuv::ui::FrameOf(look_);
  if (vuv::ui::HasFrame(look_)) {
    // A zero edge size does not round.
    int edge = SizeOfBlob(look_.frame[1]).width;
    int side = SizeOfBlob(look_.frame[7]).height;
    // Rounds the inner width up to a whole number of edge pieces: width 100 with pieces of 8 gives
    // 107 / 8 * 8 = 104. The frame's own width is added afterwards and takes no part in the
    // rounding.
    if (edge > 0) width = (width + edge - 1) / edge * edge;
    if (side > 0) height = (height + side - 1) / side * side;
  }
  width += frame_.width;
  height += frame_.height;

  std::int64_t screenWidth = ZQGetScreenWidth(), screenHeight = ZQGetScreenHeight();
  std::int64_t x = anchorX_, y = anchorY_;
  // The flag names the edge of the menu that sits on the anchor, and left wins if both are set.
  // With a screen of 240 and a width of 80, a left anchor of 200 slides back to 160, and a right
  // anchor of 240 also gives 160.
  if (flags_ & MENU_PLACE_LEFT) {
    if (x + width > screenWidth) x = screenWidth - width;
  } else if (flags_ & MENU_PLACE_RIGHT) {
    x -= width;
  } else {
    x -= width / 2;
  }
  if (flags_ & MENU_PLACE_TOP) {
    if (y + height > screenHeight) y = screenHeight - height;
  } else if (flags_ & MENU_PLACE_BOTTOM) {
    y -= height;
  } else {
    y -= height / 2;
  }
  // Comes after the sliding above, which can go negative when the menu is larger than the screen.
  // The top left corner stays in view and the overrun falls on the right and bottom.
  x = std::max<std::int64_t>(x, 0);
  y = std::max<std::int64_t>(y, 0);
  // Still past the right or bottom edge: cut there, the text column too.
  if (x + width > screenWidth) {
    // Needs the uncut width, so it comes before the next line. With x 0, width 340, screen 240 and
    // a text column of 300, the overrun of 100 leaves 200 for text.
    textWidth = static_cast<int>(std::max<std::int64_t>(0, textWidth - (x + width - screenWidth)));
    width = screenWidth - x;
  }
  if (y + height > screenHeight) height = screenHeight - y;
  area_ = {Clamp16(x), Clamp16(y), Clamp16(std::max<std::int64_t>(width, 0)),
           Clamp16(std::max<std::int64_t>(height, 0))};

  rowCount_ = static_cast<std::uint16_t>(rows);
  rowHeight_ = static_cast<std::uint16_t>(rowHeight);
  // Submenus open to the right (1) when the room there is at least that on the left. On a screen
  // of 240 a menu at x 40, 80 wide, has 120 on its right and 40 on its left, so side_ is 1.
  side_ = screenWidth - (x + width) >= x ? 1 : 0;
  int left = area_.x + frame_.left;
  // With submenus on the right, arrows and icons share one column after the text, as wide as both
  // together. Otherwise the arrows get their own column at the left edge, followed by text and
  // then icons.
  if (side_) {
    textX_ = Clamp16(left + 1);
    arrowX_ = iconX_ = Clamp16(textX_ + textWidth);
    arrowWidth_ = iconWidth_ = static_cast<std::uint16_t>(arrowWidth + iconWidth);
  } else {
    arrowX_ = Clamp16(left);
    textX_ = Clamp16(left + arrowWidth + 1);
    iconX_ = Clamp16(textX_ + textWidth);
    arrowWidth_ = static_cast<std::uint16_t>(arrowWidth);
    iconWidth_ = static_cast<std::uint16_t>(iconWidth);
  }
  textWidth_ = static_cast<std::uint16_t>(textWidth);
  CGLMarkDirtyRect(&area_);
}

ZQRect CMenuPopup::innerRect() const { return vuv::ui::InnerRect(area_, frame_); }

// Hiding or showing an item changes the row count and perhaps the size, so the menu is laid out
// afresh, which also drops the selection.
void CMenuPopup::setItemFlags(std::uint16_t id, std::uint16_t flags) {
  vuv::ui::SetItemFlags(&look_, id, flags);
  layout();
}

// A row counts only items that are not hidden, while an index counts them all: with item 0 hidden,
// row 0 is item 1. Convert before reading look_.items.
int CMenuPopup::rowIndex(int row) const { return vuv::ui::NthItemIndex(look_, row, MENU_ITEM_HIDDEN); }

bool CMenuPopup::selectable(int row) const {
  int index = rowIndex(row);
  return index >= 0 && !(look_.items[index].flags & kNotSelectable);
}

// The row must have an item, as its index is used unchecked; both callers ask selectable() first.
void CMenuPopup::openSubmenuOf(int row) {
  const CMenuItem& item = look_.items[rowIndex(row)];
  ZQRect inner = innerRect();
  int top = inner.y + rowHeight_ * row;
  // The submenu is anchored on this menu's outer edge and is told which of its own edges goes
  // there: its left edge when it opens to the right.
  auto x = static_cast<std::int16_t>(side_ ? area_.x + area_.width : area_.x);
  std::uint8_t across = side_ ? MENU_PLACE_LEFT : MENU_PLACE_RIGHT;
  // In the upper half of the screen the submenu hangs down from the row's top; otherwise its
  // bottom edge meets the row's bottom. On a screen 320 high, a row 20 high at 160 is not below
  // 160, so the submenu ends at 180.
  if (top < ZQGetScreenHeight() / 2) {
    stack_->openSubmenu(item.id, x, Clamp16(top), static_cast<std::uint8_t>(across | MENU_PLACE_TOP));
  } else {
    stack_->openSubmenu(item.id, x, Clamp16(top + rowHeight_), static_cast<std::uint8_t>(across | MENU_PLACE_BOTTOM));
  }
}

// Selects a row and, if `open` is set, acts on it: a submenu opens, any other item sends its
// command and closes the menus. Without `open` the highlight moves and feedback is given. Rows
// that can't be selected change nothing.
void CMenuPopup::choose(int row, bool open) {
  if (!selectable(row)) return;
  selected_ = static_cast<std::int16_t>(row);
  current_ = static_cast<std::int16_t>(rowIndex(row));
  CGLMarkDirtyRect(&area_);
  const CMenuItem item = look_.items[current_];
  if (!open) {
    AppMenuFeedback(MENU_FEEDBACK_SELECTED);
  } else if (item.flags & MENU_ITEM_SUBMENU) {
    openSubmenuOf(row);
  } else {
    // Read before the command goes out, because its handler may open another menu, which raises
    // the stack's generation. closeAllAfter() is given the number from before that.
    std::uint32_t generation = stack_->generation();
    sendCommand(item.id);
    closeAllAfter(generation);
  }
}

// Keys it does not handle go on to the menu below in dispatchKey(). Of the non-virtual keys it
// takes just the menu key, which closes everything.
FormsResult CMenuPopup::handleKey(std::uint16_t key, std::uint8_t isVirtual) {
  if (!isVirtual) {
    if (key != kKeyMenu) return FORMS_NOT_HANDLED;
    return stack_->closeAll();
  }
  switch (key) {
    case kEnter:
      // With nothing selected choose() does nothing, yet the key still counts as handled and does
      // not reach the menus below.
      choose(selected_, true);
      return FORMS_HANDLED;
    case kUp:
    case kDown: {
      int rows = rowCount_;
      // Tries each row at most once, so a menu of nothing but separators ends the loop with the
      // selection unchanged, and one without rows never reaches the division by `rows`.
      for (int step = 1; step <= rows; ++step) {
        // With nothing selected, down starts from -1 so that its first step lands on row 0. Up
        // starts from 0 and wraps to the last row: with 5 rows, -1 % 5 is -1, and adding 5 gives
        // 4.
        int from = selected_ < 0 ? (key == kDown ? -1 : 0) : selected_;
        int next = ((from + (key == kDown ? step : -step)) % rows + rows) % rows;
        if (selectable(next)) {
          choose(next, false);
          break;
        }
      }
      return FORMS_HANDLED;
    }
    case kLeft:
    case kRight:
      // The arrow key that points to where submenus open opens one; the opposite key closes the
      // topmost menu.
      if ((key == kRight) == (side_ == 1)) {
        int index = rowIndex(selected_);
        if (index >= 0 && (look_.items[index].flags & MENU_ITEM_SUBMENU) && selectable(selected_))
          openSubmenuOf(selected_);
      } else {
        stack_->closeTop();
      }
      return FORMS_HANDLED;
    case kSoftLeft:
    case kSoftRight:
      // Counts as handled, so dispatchKey() stops here and a soft-key bar below does not fire on
      // the same key.
      return stack_->closeAll();
    default:
      return FORMS_NOT_HANDLED;
  }
}

// Pen down or move on a row highlights it and pen up opens it. Outside, only pen up answers
// MENU_PEN_OUTSIDE, upon which dispatchPen() closes this menu; other pen events there are
// swallowed.
std::uint32_t CMenuPopup::handlePen(std::uint32_t kind, std::int16_t x, std::int16_t y) {
  ZQRect inner = innerRect();
  bool inside = x >= inner.x && x <= inner.x + inner.width && y >= inner.y && y <= inner.y + inner.height;
  if (!inside) {
    if (kind == vuv::pen::kUp) return MENU_PEN_OUTSIDE;
    CGLMarkDirtyRect(&area_);
    return MENU_PEN_HIT;
  }
  // The bottom edge, or a point below the last row, chooses nothing.
  int row = (y - inner.y) / rowHeight_;
  // Both edges count as inside, so with five rows of 20 a point 100 below the top gives row 5,
  // which is turned away here.
  if (row < rowCount_) choose(row, kind == vuv::pen::kUp);
  return MENU_PEN_HIT;
}

void CMenuPopup::draw(std::int16_t transparency, std::uint32_t) {
  if (!CGLIsDirtyRect(&area_)) return;
  using vuv::ui::PartAlpha;
  using vuv::ui::SizeOfBlob;
  ZQRect inner = innerRect();
  if (std::uint8_t a = PartAlpha(look_.backgroundAlpha, transparency))
    AppFillRect(inner.x, inner.y, inner.width, inner.height, look_.background, a);
  // The highlight follows the same rule as the rows below: it is painted only if its whole row
  // fits the inner height.
  if (selected_ >= 0 && (selected_ + 1) * rowHeight_ <= inner.height) {
    if (std::uint8_t a = PartAlpha(look_.selectionAlpha, transparency))
      AppFillRect(inner.x, static_cast<std::int16_t>(inner.y + selected_ * rowHeight_), inner.width, rowHeight_,
                  look_.selection, a);
  }
  std::int16_t margin = AppGetMenuItemPadding(look_.font);
  // At a depth of 16 bits the disabled colour goes over the text; at other depths it goes under
  // it.
  bool overlayAbove = ZQGetScreenDepth() == 16;
  std::uint8_t overlay = PartAlpha(look_.disabledAlpha, transparency);
  std::uint16_t arrow = look_.arrows[side_ ? 1 : 0];
  char16_t text[vuv::ui::kMenuTextCapacity];
  int row = 0;
  for (std::uint16_t i = 0; i < look_.itemCount; ++i) {
    const CMenuItem& item = look_.items[i];
    if (item.flags & MENU_ITEM_HIDDEN) continue;
    int top = inner.y + row * rowHeight_;
    // Only whole rows are drawn.
    if ((row + 1) * rowHeight_ > inner.height) break;
    ++row;
    if (item.flags & MENU_ITEM_SEPARATOR) {
      vuv::ui::BlobSize line = SizeOfBlob(item.text);
      std::uint8_t a = PartAlpha(look_.backgroundAlpha, transparency);
      if (a && item.text != vuv::ui::kNoBlob)
        AppDrawBlob(item.text, Clamp16(inner.x + (inner.width - line.width) / 2),
                    Clamp16(top + (rowHeight_ - line.height) / 2), a);
      continue;
    }
    bool disabled = item.flags & MENU_ITEM_DISABLED;
    if (disabled && overlay && !overlayAbove)
      AppFillRect(inner.x, Clamp16(top), inner.width, rowHeight_, look_.disabled, overlay);
    std::uint16_t font = vuv::ui::ItemFont(look_, item);
    std::uint8_t a = PartAlpha(vuv::ui::ItemAlpha(look_, item), transparency);
    if (a) {
      vuv::ui::MenuText(item.text, text);
      ZQDrawGlyphText(text, Clamp16(textX_ + margin / 2), Clamp16(top + (rowHeight_ - AppGetFontLineHeight(font)) / 2),
                      textWidth_, ZQALIGN_LEFT, font, a);
    }
    if (disabled && overlay && overlayAbove)
      AppFillRect(inner.x, Clamp16(top), inner.width, rowHeight_, look_.disabled, overlay);
    // An item whose text is fully transparent shows no arrow or icon either. The disabled colour
    // has its own alpha and is already painted by now.
    if (!a) continue;
    if ((item.flags & MENU_ITEM_SUBMENU) && arrow != vuv::ui::kNoBlob) {
      vuv::ui::BlobSize size = SizeOfBlob(arrow);
      AppDrawBlob(arrow, Clamp16(arrowX_ + (arrowWidth_ - size.width) / 2),
                  Clamp16(top + (rowHeight_ - size.height) / 2), a);
    }
    if (item.flags & MENU_ITEM_ICON) {
      std::uint16_t icon = (item.flags & MENU_ITEM_ALT_ICON) ? item.alternateIcon : item.icon;
      vuv::ui::BlobSize size = SizeOfBlob(icon);
      if (icon != vuv::ui::kNoBlob)
        AppDrawBlob(icon, Clamp16(iconX_ + (iconWidth_ - size.width) / 2),
                    Clamp16(top + (rowHeight_ - size.height) / 2), a);
    }
  }
  vuv::ui::DrawMenuFrame(look_, area_, look_.frameAlpha - transparency);
}
