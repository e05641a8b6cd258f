// The menu base and what the kinds share: reading a menu's look, the frame,
// the alpha rule, the inner rectangle, the items' flags and order, and the
// events.
#include <algorithm>
#include <new>

#include "control_parts.h"
#include "menu_internal.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/form_record.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/menu_hooks.h"
#include "vuv/ui/text.h"

CMenu::CMenu(CMenuStack* stack, CFormsForm* form, FormsCallback callback)
    : stack_(stack), form_(form), callback_(callback) {}

// The area is marked for hiding as well as showing, so that whatever lies under a hidden menu is
// redrawn.
void CMenu::setVisible(std::uint8_t visible) {
  visible_ = visible;
  CGLMarkDirtyRect(&area_);
}

void CMenu::sendCommand(std::uint16_t command) {
  AppMenuFeedback(MENU_FEEDBACK_COMMAND);
  FormsEvent event{};
  event.type = FORMS_EVENT_MENU_COMMAND;
  event.menuCommand.command = command;
  vuv::ui::SendControlEvent(callback_, form_, &event);
}

// `generation` is the stack's number read before a command was sent. If it has changed since, the
// menus now on the stack are left open.
void CMenu::closeAllAfter(std::uint32_t generation) {
  if (stack_->generation() == generation) stack_->closeAll();
}

namespace vuv::ui {

// Negative sizes become 0 too, so callers need only test for more than 0 before dividing by a
// size.
BlobSize SizeOfBlob(std::uint16_t blob) {
  if (blob == kNoBlob) return {};
  const ZQBlob* b = ZQGetBlob(blob);
  if (!b || !b->active) return {};
  return {std::max<std::int16_t>(b->width, 0), std::max<std::int16_t>(b->height, 0)};
}

// Alpha 200 less transparency 56 gives 144. A result of 256 is capped at 255, since it would wrap
// to 0 in a byte and the part would vanish.
std::uint8_t PartAlpha(int alpha, int transparency) {
  int a = alpha - transparency;
  return a >= 1 && a <= 256 ? static_cast<std::uint8_t>(std::min(a, 255)) : 0;
}

namespace {

// Takes four bytes from `at`: the alpha, then three colour bytes. It checks no bounds;
// ReadMenuLook has already done so.
void ReadColour(const std::uint8_t* record, std::uint32_t at, std::uint8_t* alpha, std::uint16_t* colour) {
  *alpha = record[at];
  *colour = FormsRecordColour(record[at + 1], record[at + 2], record[at + 3]);
}

}  // namespace

// The items are allocated before any field is written, so a failure leaves `look` untouched. On
// success the old items pointer is overwritten without being freed, so pass a look that owns
// nothing and release it later with FreeMenuLook.
ZQStatus ReadMenuLook(const std::uint8_t* record, std::uint32_t size, CMenuLook* look) {
  if (!record || size < kListRecordHeader) return -1;
  std::uint16_t count = ReadU16(record, 41);
  // The count sits in the header's last two bytes, hence the size test before it is read. Five
  // items need 43 + 5 * 10 = 93 bytes.
  if (size < kListRecordHeader + count * kItemRecordSize) return -1;
  CMenuItem* items = nullptr;
  if (count) {
    items = new (std::nothrow) CMenuItem[count];
    if (!items) return -1;
  }
  ReadColour(record, 2, &look->backgroundAlpha, &look->background);
  ReadColour(record, 6, &look->selectionAlpha, &look->selection);
  ReadColour(record, 10, &look->disabledAlpha, &look->disabled);
  look->font = ReadU16(record, 14);
  look->textAlpha = record[16];
  look->disabledFont = ReadU16(record, 17);
  look->disabledTextAlpha = record[19];
  // The eight pieces run clockwise from the top left corner: even indices are corners, odd ones
  // the top, right, bottom and left edges.
  for (int i = 0; i < 8; ++i) look->frame[i] = ReadU16(record, 20 + 2 * i);
  look->frameAlpha = record[36];
  look->arrows[0] = ReadU16(record, 37);
  look->arrows[1] = ReadU16(record, 39);
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint8_t* r = record + kListRecordHeader + i * kItemRecordSize;
    // The values fill CMenuItem in the order its members are declared, so reordering them there
    // would break this read.
    items[i] = {ReadU16(r, 0), ReadU16(r, 2), ReadU16(r, 4), ReadU16(r, 6), ReadU16(r, 8)};
  }
  look->itemCount = count;
  look->items = items;
  return 0;
}

// Clearing the pointer and count makes a second call harmless and leaves a look that loops over no
// items.
void FreeMenuLook(CMenuLook* look) {
  delete[] look->items;
  look->items = nullptr;
  look->itemCount = 0;
}

// The top left corner alone decides; without it, no other piece is measured or drawn.
bool HasFrame(const CMenuLook& look) { return look.frame[0] != kNoBlob; }

CMenuFrame FrameOf(const CMenuLook& look) {
  if (!HasFrame(look)) return {};
  BlobSize topLeft = SizeOfBlob(look.frame[0]);
  BlobSize bottomRight = SizeOfBlob(look.frame[4]);
  // The height comes before the width in this list. Only two opposite corners are measured, so
  // corners 4 and 6 wide give a frame width of 10.
  return {topLeft.width, topLeft.height, static_cast<std::int16_t>(topLeft.height + bottomRight.height),
          static_cast<std::int16_t>(topLeft.width + bottomRight.width)};
}

// The size is not clamped: an area smaller than its frame gives a negative width or height.
ZQRect InnerRect(const ZQRect& area, const CMenuFrame& frame) {
  return {static_cast<std::int16_t>(area.x + frame.left), static_cast<std::int16_t>(area.y + frame.top),
          static_cast<std::int16_t>(area.width - frame.width), static_cast<std::int16_t>(area.height - frame.height)};
}

void SetItemFlags(CMenuLook* look, std::uint16_t id, std::uint16_t flags) {
  for (std::uint16_t i = 0; i < look->itemCount; ++i) {
    CMenuItem& item = look->items[i];
    // With flags 0x0100, an item holding 0x8003 becomes 0x0103. The loop goes on after a match,
    // since several items may share an id.
    if (item.id == id) item.flags = static_cast<std::uint16_t>((flags & 0xFF00) | (item.flags & 0x00FF));
  }
}

int NthItemIndex(const CMenuLook& look, int n, std::uint16_t skipped) {
  if (n < 0) return -1;
  for (std::uint16_t i = 0; i < look.itemCount; ++i) {
    if (look.items[i].flags & skipped) continue;
    // n counts down over the items not skipped, so with item 0 skipped, n = 1 returns index 2 if
    // items 1 and 2 are kept.
    if (n-- == 0) return i;
  }
  return -1;
}

namespace {

void DrawPiece(std::uint16_t blob, int x, int y, std::uint8_t alpha) {
  if (blob != kNoBlob) AppDrawBlob(blob, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), alpha);
}

}  // namespace

void DrawMenuFrame(const CMenuLook& look, const ZQRect& outer, int alpha) {
  if (!HasFrame(look) || alpha < 1 || alpha > 256) return;
  auto a = static_cast<std::uint8_t>(std::min(alpha, 255));
  const std::uint16_t* f = look.frame;
  BlobSize topLeft = SizeOfBlob(f[0]), top = SizeOfBlob(f[1]), bottomRight = SizeOfBlob(f[4]);
  BlobSize left = SizeOfBlob(f[7]);
  // The right and bottom pieces are all placed by the bottom right corner's size, so the other
  // pieces on those sides need matching sizes to meet the outer edge.
  int right = outer.x + outer.width - bottomRight.width;
  int bottom = outer.y + outer.height - bottomRight.height;
  if (top.width > 0) {
    // Only whole pieces are drawn: 100 wide with corners of 10 and pieces of 16 gives 80 / 16 = 5.
    // A remainder stays uncovered, which is why the menu bar rounds its size beforehand. The
    // bottom edge repeats at the top piece's width, and likewise the right edge at the left
    // piece's height.
    int across = (outer.width - topLeft.width - bottomRight.width) / top.width;
    for (int i = 0; i < across; ++i) {
      int x = outer.x + topLeft.width + i * top.width;
      DrawPiece(f[1], x, outer.y, a);
      DrawPiece(f[5], x, bottom, a);
    }
  }
  if (left.height > 0) {
    int down = (outer.height - topLeft.height - bottomRight.height) / left.height;
    for (int i = 0; i < down; ++i) {
      int y = outer.y + topLeft.height + i * left.height;
      DrawPiece(f[7], outer.x, y, a);
      DrawPiece(f[3], right, y, a);
    }
  }
  // The corners come last and so cover any edge piece they overlap.
  DrawPiece(f[0], outer.x, outer.y, a);
  DrawPiece(f[2], right, outer.y, a);
  DrawPiece(f[4], right, bottom, a);
  DrawPiece(f[6], outer.x, bottom, a);
}

// When no text is found the buffer holds an empty string, so callers can measure and draw it
// without a check.
void MenuText(std::uint16_t textId, char16_t* text) { ZQGetString(textId, text, kMenuTextCapacity); }

// A disabled item falls back to the normal font when the record names no disabled one; ItemAlpha
// has no such fallback.
std::uint16_t ItemFont(const CMenuLook& look, const CMenuItem& item) {
  if ((item.flags & MENU_ITEM_DISABLED) && look.disabledFont != ZQFONT_NONE) return look.disabledFont;
  return look.font;
}

std::uint8_t ItemAlpha(const CMenuLook& look, const CMenuItem& item) {
  return (item.flags & MENU_ITEM_DISABLED) ? look.disabledTextAlpha : look.textAlpha;
}

}  // namespace vuv::ui
