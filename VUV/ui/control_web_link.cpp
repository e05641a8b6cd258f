// Web link: a text that starts the device's browser with its address.
#include <algorithm>

#include "ce/gdi.h"
#include "ce/kernel.h"
#include "control_parts.h"
#include "vuv/graphics/fonts.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/text.h"

using namespace vuv::ui;

namespace {

constexpr char16_t kScheme[] = u"http://";
// The browser's command line, terminator included.
constexpr std::size_t kCommandLineSize = 100;

}  // namespace

CFormsWebLink::CFormsWebLink(CFormsForm* form) : CFormsControl(form) { focusable_ = 1; }

ZQStatus CFormsWebLink::init(const FormsControlDesc* desc) {
  initShared(desc, true);
  const FormsWebLinkFields& f = desc->webLink;
  normalColour_ = f.normalColour;
  focusedColour_ = f.focusedColour;
  pressedColour_ = f.pressedColour;
  width_ = f.width;
  font_ = f.font;
  // The texts come last because setLinkText() lays the link out each time, reading width_ and
  // font_. The third call settles the result, with all three texts in place.
  setLinkText(&display_, desc->text);
  setLinkText(&address_, f.address);
  setLinkText(&alternative_, f.alternative);
  return 0;
}

void CFormsWebLink::setLinkText(std::u16string* field, const char16_t* text) {
  *field = text ? text : u"";
  // Taken from address_ whichever field was set, as layout() chooses the text and the font by it.
  hasAddress_ = address_.empty() ? 0 : 1;
  // Called while the old rectangle still stands; layout() calls it again once the new one is set.
  invalidate();
  layout();
}

// An address forces the system font even when font_ names another, so font_ counts just for a link
// without one.
bool CFormsWebLink::systemFont() const { return hasAddress_ || font_ == ZQFONT_NONE; }

void CFormsWebLink::layout() {
  CFormsControl::layout();
  if (hasAddress_) {
    shown_ = !display_.empty() ? &display_ : !alternative_.empty() ? &alternative_ : &address_;
  } else {
    shown_ = !alternative_.empty() ? &alternative_ : &display_;
  }
  int w = 0, h = 0;
  textHeight_ = 0;
  wrapWidth_ = static_cast<std::int16_t>(
      width_.given ? width_.value : RoomToEdge(alignment_, xAnchor_.point, ContentWidth(form_), true));
  lines_.release();
  if (systemFont()) {
    ZQSetFont(0);
    // Taken even for an empty text or a given width, so the link keeps a line's height in both
    // cases.
    h = ZQGetTextHeight();
    w = width_.given ? width_.value : 0;
    if (!width_.given && !shown_->empty()) {
      ce::SIZE extent{};
      ce::GetTextExtentPoint(ZQGetDrawDC(), shown_->c_str(), static_cast<int>(shown_->size()), &extent);
      w = extent.cx;
      textHeight_ = static_cast<std::int16_t>(extent.cy);
    }
    ZQRestoreFont();
  } else if (!shown_->empty()) {
    ZQRect size{};
    std::uint16_t mostChars = 0;
    ZQMeasureWrappedText(shown_->c_str(), font_, wrapWidth_, &size, &mostChars);
    w = size.width;
    textHeight_ = size.height;
    // Room for the whole text and its terminator, so no line is cut in drawLines().
    lines_.allocate(shown_->size() + 1);
  }
  h = std::max<int>(h, textHeight_);
  w_ = static_cast<std::int16_t>(w + 2 * margin_);
  h_ = static_cast<std::int16_t>(h + 2 * margin_);
  place(w_);
  invalidate();
}

// Follows the address rather than focusable_, so setting or clearing the address changes the
// answer.
std::uint8_t CFormsWebLink::isFocusable() { return hasAddress_; }

void CFormsWebLink::open() {
  if (!hasAddress_) return;
  std::u16string command = kScheme + address_;
  // The scheme takes 7 characters, so an address of 92 makes 7 + 92 + 1 = 100 and is still opened,
  // while one of 93 is refused.
  if (command.size() + 1 > kCommandLineSize) {
    // A cut address would send the browser somewhere else.
    ZQTrace(vuv::trace::kError, "CFormsWebLink: an address of %d characters is too long to open",
            static_cast<int>(address_.size()));
    return;
  }
  // The browser's start is not reported either way.
  ce::CreateProcess(u"iexplore.exe", command.c_str(), nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

FormsResult CFormsWebLink::handleKey(std::uint16_t key, std::uint8_t isVirtual) {
  if (isVirtual && key == kKeyEnter) open();
  // Unhandled even after opening, so the caller sees the same answer as for a key the link
  // ignores.
  return FORMS_NOT_HANDLED;
}

FormsResult CFormsWebLink::handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) {
  return HandleTap(*this, pressed_, state, x, y, [this] { open(); });
}

void CFormsWebLink::draw(const ZQRect* screen, std::uint8_t opacity) {
  if (shown_->empty() || !CGLIsDirtyRect(screen)) return;
  if (!systemFont()) {
    // With a text 20 high and a margin of 3, layout() makes the link 26 high, and (26 - 20) / 2
    // brings the margin back as the top offset.
    lines_.drawLines(shown_->c_str(), screen->x, screen->y + (screen->height - textHeight_) / 2,
                     screen->y + screen->height, screen->width, wrapWidth_, alignment_, font_, opacity);
    return;
  }
  // A press outranks the focus. Without a focused colour the normal one stays, and drawFocus()
  // leaves showing the focus to the base class.
  std::uint16_t colour = pressed_                                      ? pressedColour_
                         : focused_ && focusedColour_ != FORMS_NO_BLOB ? focusedColour_
                                                                       : normalColour_;
  // The system font goes straight into the drawing plane, so whatever the
  // hooks have queued must be drawn first, under it.
  AppFlushDrawing();
  ZQSetFont(0);
  ZQDrawText(shown_->c_str(), static_cast<std::int16_t>(screen->x + margin_),
             static_cast<std::int16_t>(screen->y + margin_), ZQTEXT_LEFT, static_cast<std::uint8_t>(colour));
  ZQRestoreFont();
}

void CFormsWebLink::drawFocus(const ZQRect* screen, std::uint8_t opacity) {
  if (focusedColour_ == FORMS_NO_BLOB) CFormsControl::drawFocus(screen, opacity);
}
