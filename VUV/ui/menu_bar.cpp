// The menu bar: a row of titles across the screen, each opening its menu.
#include <algorithm>

#include "menu_internal.h"
#include "vuv/app.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/menu_hooks.h"
#include "vuv/ui/text.h"

namespace {

// Items the bar leaves out: hidden ones, separators, commands and icons.
constexpr std::uint16_t kNotShown = MENU_ITEM_HIDDEN | MENU_ITEM_SEPARATOR | MENU_ITEM_COMMAND | MENU_ITEM_ICON;
// Items the left and right keys pass over.
constexpr std::uint16_t kPassedOver = kNotShown | MENU_ITEM_DISABLED;

// Compared only with keys that handleKey is told are virtual; other keys are matched against
// kKeyMenu alone.
constexpr std::uint16_t kEnter = 13, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kSoftLeft = 112, kSoftRight = 113;

}  // namespace

CMenuBar::~CMenuBar() { vuv::ui::FreeMenuLook(&look_); }

// A bottom bar is anchored at the screen height because layout() takes y as its lower edge and
// subtracts the bar's height; otherwise the anchor is row 0.
ZQStatus CMenuBar::load(const std::uint8_t* record, std::uint32_t size) {
  std::uint8_t flags = size >= 2 ? record[1] : 0;
  return loadAt(record, size, 0, (flags & MENU_PLACE_BOTTOM) ? ZQGetScreenHeight() : 0, flags);
}

// The record is read into a local look first, so a bad record returns -1 with the present bar
// unchanged. Only then is the old item array freed and the new one handed to look_. The x argument
// is ignored, since the bar always starts at column 0.
ZQStatus CMenuBar::loadAt(const std::uint8_t* record, std::uint32_t size, std::int16_t, std::int16_t y,
                          std::uint8_t flags) {
  CMenuLook look;
  if (vuv::ui::ReadMenuLook(record, size, &look) < 0) return -1;
  vuv::ui::FreeMenuLook(&look_);
  look_ = look;
  flags_ = flags & (MENU_PLACE_TOP | MENU_PLACE_BOTTOM);
  anchorY_ = y;
  layout();
  return 0;
}

void CMenuBar::layout() {
  // The old area is marked before it changes and the new one at the end, so a bar that moves or
  // shrinks also has its former place redrawn.
  CGLMarkDirtyRect(&area_);
  selected_ = -1;
  current_ = -1;
  std::int16_t margin = AppGetMenuItemPadding(look_.font);
  int widest = 0;
  // Counts the titles given a cell; handlePen checks against it before choosing.
  shownCount_ = 0;
  char16_t text[vuv::ui::kMenuTextCapacity];
  for (std::uint16_t i = 0; i < look_.itemCount; ++i) {
    const CMenuItem& item = look_.items[i];
    if (item.flags & kNotShown) continue;
    ++shownCount_;
    vuv::ui::MenuText(item.text, text);
    widest = std::max(widest, ZQTextWidth(text, vuv::ui::ItemFont(look_, item), 0xFFFF) + margin);
  }
  // Every cell is as wide as the widest title plus the padding, which lets drawing, pen and
  // submenu placement find a cell by multiplying or dividing.
  itemWidth_ = static_cast<std::uint16_t>(std::clamp(widest, 0, 0x7FFF));
  frame_ = vuv::ui::FrameOf(look_);
  int innerWidth = ZQGetScreenWidth();
  int innerHeight = AppGetFontLineHeight(look_.font) + AppGetMenuRowPadding(look_.font);
  if (vuv::ui::HasFrame(look_)) {
    innerWidth -= frame_.width;
    int edge = vuv::ui::SizeOfBlob(look_.frame[1]).width;
    int side = vuv::ui::SizeOfBlob(look_.frame[7]).height;
    // A zero edge size neither rounds nor repeats.
    if (edge > 0 && side > 0) {
      // The inner size becomes a whole number of edge pieces, so the repeated frame leaves no gap.
      // Width rounds down to stay on the screen, height rounds up to keep room for the text: 170
      // wide with 16-wide pieces gives 160, 21 high with 8-high pieces gives 24.
      innerWidth = innerWidth / edge * edge;
      innerHeight = (innerHeight + side - 1) / side * side;
    }
  }
  int height = std::max(innerHeight, 0) + frame_.height;
  // For a top bar the anchor is the upper edge, moved up if the bar would pass the screen's end.
  // For a bottom bar it is the lower edge: anchor 320 and height 24 give y 296.
  int y = anchorY_;
  if (flags_ & MENU_PLACE_TOP) {
    y = std::min(y, ZQGetScreenHeight() - height);
  } else if (flags_ & MENU_PLACE_BOTTOM) {
    y -= height;
  }
  y = std::max(y, 0);
  // A bar reaching below the screen is cut to it.
  height = std::min(height, ZQGetScreenHeight() - y);
  area_ = {0, static_cast<std::int16_t>(y), static_cast<std::int16_t>(std::max(innerWidth, 0) + frame_.width),
           static_cast<std::int16_t>(std::max(height, 0))};
  CGLMarkDirtyRect(&area_);
}

ZQRect CMenuBar::innerRect() const { return vuv::ui::InnerRect(area_, frame_); }

// Hiding, showing or disabling an item can change the cell count and the widest title, so
// everything is laid out again. This also drops the selection.
void CMenuBar::setItemFlags(std::uint16_t id, std::uint16_t flags) {
  vuv::ui::SetItemFlags(&look_, id, flags);
  layout();
}

// Turns a position among the shown titles into an index in the item array. selected_ holds the
// former and current_ the latter, and they differ once a left-out item comes earlier.
int CMenuBar::shownIndex(int n) const { return vuv::ui::NthItemIndex(look_, n, kNotShown); }

// Selects the n-th shown title and, with `open`, also opens its submenu or sends its command. A
// position out of range or a disabled title returns early and leaves the earlier selection
// standing.
void CMenuBar::choose(int n, bool open) {
  int index = shownIndex(n);
  if (index < 0) return;
  const CMenuItem item = look_.items[index];
  if (item.flags & MENU_ITEM_DISABLED) return;
  selected_ = static_cast<std::int16_t>(n);
  current_ = static_cast<std::int16_t>(index);
  CGLMarkDirtyRect(&area_);
  if (!open) {
    AppMenuFeedback(MENU_FEEDBACK_SELECTED);
  } else if (item.flags & MENU_ITEM_SUBMENU) {
    ZQRect inner = innerRect();
    // The submenu lines up with its title's cell: inner x 4, cells 50 wide and n 2 give x 104. A
    // top bar passes its lower edge as the anchor, a bottom bar its upper edge.
    auto x = static_cast<std::int16_t>(inner.x + itemWidth_ * n);
    if (flags_ & MENU_PLACE_BOTTOM) {
      stack_->openSubmenu(item.id, x, area_.y, MENU_PLACE_BOTTOM | MENU_PLACE_LEFT);
    } else {
      stack_->openSubmenu(item.id, x, static_cast<std::int16_t>(area_.y + area_.height),
                          MENU_PLACE_TOP | MENU_PLACE_LEFT);
    }
  } else {
    // Taken before the command goes out, because the callback may itself change the menus;
    // closeAllAfter then closes them only if the generation is still the same.
    std::uint32_t generation = stack_->generation();
    sendCommand(item.id);
    closeAllAfter(generation);
  }
}

FormsResult CMenuBar::handleKey(std::uint16_t key, std::uint8_t isVirtual) {
  if (!isVirtual) {
    if (key != kKeyMenu) return FORMS_NOT_HANDLED;
    return stack_->closeAll();
  }
  switch (key) {
    case kEnter:
    case kUp:
    case kDown:
      // With nothing selected the first item opens.
      choose(selected_ < 0 ? 0 : selected_, true);
      return FORMS_HANDLED;
    case kLeft:
    case kRight: {
      // Counts the cells to step through; with none, the loop below never runs and so never
      // divides by zero.
      int n = 0;  // the shown items, each passed over or not
      for (std::uint16_t i = 0; i < look_.itemCount; ++i) n += !(look_.items[i].flags & kNotShown);
      for (int step = 1; step <= n; ++step) {
        // Starting at -1 for right and 0 for left makes the first step land on the first or the
        // last title.
        int from = selected_ < 0 ? (key == kRight ? -1 : 0) : selected_;
        // The remainder of a negative number is negative in C++, so n is added and the remainder
        // taken again: with 4 titles, one step left from 0 gives -1, then 3. After n steps the
        // search is back at its start, so it ends even when every title is passed over.
        int next = ((from + (key == kRight ? step : -step)) % n + n) % n;
        if (!(look_.items[shownIndex(next)].flags & kPassedOver)) {
          choose(next, false);
          break;
        }
      }
      return FORMS_HANDLED;
    }
    case kSoftLeft:
    case kSoftRight:
      return stack_->closeAll();
    default:
      return FORMS_NOT_HANDLED;
  }
}

// Lifting the pen on a title opens it, while other pen events there only select it. The right and
// bottom edges count as inside. Outside, only a lift answers MENU_PEN_OUTSIDE.
std::uint32_t CMenuBar::handlePen(std::uint32_t kind, std::int16_t x, std::int16_t y) {
  ZQRect inner = innerRect();
  bool inside = x >= inner.x && x <= inner.x + inner.width && y >= inner.y && y <= inner.y + inner.height;
  if (!inside) return kind == vuv::pen::kUp ? MENU_PEN_OUTSIDE : MENU_PEN_HIT;
  // An item width of 0 counts as 1; a point past the last item chooses nothing.
  int n = (x - inner.x) / std::max<int>(itemWidth_, 1);
  if (n < shownCount_) choose(n, kind == vuv::pen::kUp);
  return MENU_PEN_HIT;
}

// Paints from back to front: background, selection, titles with their disabled overlay, then the
// frame. Nothing is drawn unless a dirty cell touches the bar.
void CMenuBar::draw(std::int16_t transparency, std::uint32_t) {
  if (!CGLIsDirtyRect(&area_)) return;
  using vuv::ui::PartAlpha;
  ZQRect inner = innerRect();
  if (std::uint8_t a = PartAlpha(look_.backgroundAlpha, transparency))
    AppFillRect(inner.x, inner.y, inner.width, inner.height, look_.background, a);
  if (selected_ >= 0) {
    if (std::uint8_t a = PartAlpha(look_.selectionAlpha, transparency))
      AppFillRect(static_cast<std::int16_t>(inner.x + itemWidth_ * selected_), inner.y, itemWidth_, inner.height,
                  look_.selection, a);
  }
  std::int16_t margin = AppGetMenuItemPadding(look_.font);
  // On a 16-bit screen the disabled colour is laid over the title; at other depths it goes beneath
  // the text.
  bool overlayAbove = ZQGetScreenDepth() == 16;
  std::uint8_t overlay = PartAlpha(look_.disabledAlpha, transparency);
  char16_t text[vuv::ui::kMenuTextCapacity];
  int n = 0;
  for (std::uint16_t i = 0; i < look_.itemCount; ++i) {
    const CMenuItem& item = look_.items[i];
    if (item.flags & kNotShown) continue;
    // n advances only for shown items, which keeps these cells in step with shownIndex() and the
    // pen's division.
    auto cell = static_cast<std::int16_t>(inner.x + itemWidth_ * n++);
    bool disabled = item.flags & MENU_ITEM_DISABLED;
    if (disabled && overlay && !overlayAbove)
      AppFillRect(cell, inner.y, itemWidth_, inner.height, look_.disabled, overlay);
    std::uint16_t font = vuv::ui::ItemFont(look_, item);
    if (std::uint8_t a = PartAlpha(vuv::ui::ItemAlpha(look_, item), transparency)) {
      vuv::ui::MenuText(item.text, text);
      auto y = static_cast<std::int16_t>(inner.y + (inner.height - AppGetFontLineHeight(font)) / 2);
      // layout() added the whole padding to the widest title, so starting half of it in leaves the
      // other half on the right: padding 8 puts the text 4 pixels into its cell.
      ZQDrawGlyphText(text, static_cast<std::int16_t>(cell + margin / 2), y, itemWidth_, ZQALIGN_LEFT, font, a);
    }
    if (disabled && overlay && overlayAbove)
      AppFillRect(cell, inner.y, itemWidth_, inner.height, look_.disabled, overlay);
  }
  // The plain difference is passed because DrawMenuFrame does its own range check and cap.
  vuv::ui::DrawMenuFrame(look_, area_, look_.frameAlpha - transparency);
}
