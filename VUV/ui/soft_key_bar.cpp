// The soft-key bar: two buttons in the corners, always shown.
#include "menu_internal.h"
#include "vuv/app.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/menu_hooks.h"
#include "vuv/ui/text.h"

using vuv::ui::ReadU16;
using vuv::ui::SizeOfBlob;

namespace {

// Stored in `pressed` while the pen is down on a button; the code here tests it just for being
// non-zero.
constexpr std::int16_t kHeld = 50;
constexpr std::uint8_t kTypeCommand = 1;
constexpr std::uint8_t kTypeMenu = 2;
constexpr std::uint16_t kSoftKeyLeft = 112;   // VK_F1
constexpr std::uint16_t kSoftKeyRight = 113;  // VK_F2

// A button takes 11 bytes, offsets 0 to 10, which is why the two in the record start at 4 and 15.
// A label or id of 0xFFFF makes the button inactive, and the other methods then pass it over.
CSoftKeyButton ReadButton(const std::uint8_t* b) {
  CSoftKeyButton button;
  button.label = ReadU16(b, 0);
  button.id = ReadU16(b, 2);
  button.type = b[4];
  button.pressedBlob = ReadU16(b, 5);
  button.pressedAlpha = b[7];
  button.normalBlob = ReadU16(b, 8);
  button.normalAlpha = b[10];
  button.active = button.label != 0xFFFF && button.id != 0xFFFF;
  return button;
}

}  // namespace

ZQStatus CSoftKeyBar::load(const std::uint8_t* record, std::uint32_t size) {
  return loadAt(record, size, 0, 0, size >= 2 ? record[1] : 0);
}

// The bar sits in the corners whatever place the caller gives, so position and flags are ignored.
// The size is checked before any field is read.
ZQStatus CSoftKeyBar::loadAt(const std::uint8_t* record, std::uint32_t size, std::int16_t, std::int16_t, std::uint8_t) {
  if (!record || size < vuv::ui::kSoftKeyRecordSize) return -1;
  std::uint8_t flags = record[1] & 3;
  font_ = ReadU16(record, 2);
  left_ = ReadButton(record + 4);
  right_ = ReadButton(record + 15);
  // These flags are handed to the button's submenu. A pop-up with its right edge at x 0 gets a
  // negative x, which its layout raises to 0; one with its left edge at the screen's right side
  // slides back until it fits.
  left_.flags = static_cast<std::uint8_t>(flags + MENU_PLACE_RIGHT);
  right_.flags = static_cast<std::uint8_t>(flags + MENU_PLACE_LEFT);
  place(left_, true);
  place(right_, false);
  area_ = {0, 0, ZQGetScreenWidth(), 0};
  bool first = true;
  for (const CSoftKeyButton* b : {&left_, &right_}) {
    if (!b->active) continue;
    std::int16_t h = SizeOfBlob(b->normalBlob).height;
    // The first active button replaces the starting y of 0; without that, a bar at the bottom of
    // the screen would have an area starting at the top.
    if (first || b->y < area_.y) area_.y = b->y;
    if (h > area_.height) area_.height = h;
    first = false;
  }
  visible_ = 1;
  CGLMarkDirtyRect(&area_);
  return 0;
}

void CSoftKeyBar::place(CSoftKeyButton& button, bool isLeft) {
  if (!button.active) return;
  vuv::ui::BlobSize normal = SizeOfBlob(button.normalBlob);
  // On a screen 320 high, an image 24 high is put at y 296. The normal image sets the place for
  // the pressed one too.
  button.y = (button.flags & MENU_PLACE_TOP) ? 0 : static_cast<std::int16_t>(ZQGetScreenHeight() - normal.height);
  button.x = isLeft ? 0 : static_cast<std::int16_t>(ZQGetScreenWidth() - normal.width);
}

ZQRect CSoftKeyBar::buttonRect(const CSoftKeyButton& button) const {
  vuv::ui::BlobSize normal = SizeOfBlob(button.normalBlob);
  return {button.x, button.y, normal.width, normal.height};
}

// Gives feedback, then sends the command or opens the menu; a button of another type does no more
// than the feedback.
void CSoftKeyBar::fire(const CSoftKeyButton& button) {
  AppMenuFeedback(MENU_FEEDBACK_SOFT_KEY);
  if (button.type == kTypeCommand) {
    sendCommand(button.id);
  } else if (button.type == kTypeMenu) {
    // The side is told by address, so callers must pass left_ or right_ itself and not a copy.
    bool isLeft = &button == &left_;
    std::int16_t height = SizeOfBlob(button.normalBlob).height;
    // The submenu starts at the button's inner edge: below a bar at the top, above one at the
    // bottom.
    auto y = static_cast<std::int16_t>((button.flags & MENU_PLACE_TOP) ? height : ZQGetScreenHeight() - height);
    stack_->openSubmenu(button.id, isLeft ? 0 : ZQGetScreenWidth(), y, button.flags);
  }
}

FormsResult CSoftKeyBar::handleKey(std::uint16_t key, std::uint8_t isVirtual) {
  const CSoftKeyButton* button = nullptr;
  if (isVirtual && key == kSoftKeyLeft) button = &left_;
  if ((isVirtual && key == kSoftKeyRight) || (!isVirtual && key == kKeyMenu)) button = &right_;
  // An inactive button leaves the key unhandled, so dispatchKey() can go on to use it for the root
  // menu.
  if (!button || !button->active) return FORMS_NOT_HANDLED;
  fire(*button);
  return FORMS_HANDLED;
}

// Pen down on a button holds it, and pen up lets it go and fires it only if the pen is still
// inside. Sliding off before lifting therefore cancels the press.
std::uint32_t CSoftKeyBar::handlePen(std::uint32_t kind, std::int16_t x, std::int16_t y) {
  for (CSoftKeyButton* b : {&left_, &right_}) {
    if (!b->active) continue;
    ZQRect r = buttonRect(*b);
    bool inside = x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
    if (kind == vuv::pen::kDown && inside) {
      b->pressed = kHeld;
      CGLMarkDirtyRect(&r);
      return MENU_PEN_HIT;
    }
    if (kind == vuv::pen::kMove && b->pressed) return MENU_PEN_HIT;
    if (kind == vuv::pen::kUp && b->pressed) {
      // Released and marked before fire(), whose command may replace this menu; after it the
      // method returns without touching the button again.
      b->pressed = 0;
      CGLMarkDirtyRect(&r);
      if (inside) fire(*b);
      return MENU_PEN_HIT;
    }
  }
  // Given even for points off the bar, since MENU_PEN_OUTSIDE would make dispatchPen() hide or
  // close it.
  return MENU_PEN_INSIDE;
}

void CSoftKeyBar::draw(std::int16_t transparency, std::uint32_t) {
  for (const CSoftKeyButton* b : {&left_, &right_}) {
    if (!b->active) continue;
    ZQRect r = buttonRect(*b);
    if (!CGLIsDirtyRect(&r)) continue;
    // A held button without a pressed image keeps showing its normal image, with the normal alpha.
    bool showPressed = b->pressed && b->pressedBlob != vuv::ui::kNoBlob;
    std::uint8_t alpha = vuv::ui::PartAlpha(showPressed ? b->pressedAlpha : b->normalAlpha, transparency);
    if (!alpha) continue;
    if (showPressed || b->normalBlob != vuv::ui::kNoBlob)
      AppDrawBlob(showPressed ? b->pressedBlob : b->normalBlob, b->x, b->y, alpha);
    char16_t text[vuv::ui::kMenuTextCapacity];
    vuv::ui::MenuText(b->label, text);
    auto y = static_cast<std::int16_t>(b->y + (r.height - AppGetFontLineHeight(font_)) / 2);
    ZQDrawGlyphText(text, b->x, y, r.width, ZQALIGN_CENTRE, font_, alpha);
  }
}
