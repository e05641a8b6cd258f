// The control base: what every control type shares, and the base behaviour
// of the virtual operations.
#include <algorithm>
#include <new>

#include "text_internal.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/controls.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/text.h"

// Holds the state and default behaviour that controls inherit. Positions are kept relative to the
// form's content: initShared copies the descriptor's anchors, layout resolves the relative ones to
// points, and place turns the points into x_ and y_. Painting and dirty marking add the form's
// content origin through screenRect. A derived type runs the base layout first, then measures
// itself, then calls place with its width. text_ is a heap copy owned by the control, and it is
// null when there is no text.
CFormsControl::~CFormsControl() { delete[] text_; }

FormsResult CFormsControl::handleKey(std::uint16_t, std::uint8_t) { return FORMS_NOT_HANDLED; }

FormsResult CFormsControl::handlePen(std::uint32_t, std::int16_t, std::int16_t) { return FORMS_NOT_HANDLED; }

void CFormsControl::layout() {
  // A reference the form lacks reads as an empty rectangle at the origin.
  if (xAnchor_.relative) {
    ZQRect r{};
    if (form_) form_->getControlRect(xAnchor_.reference, &r);
    int at = r.x;
    if (xAnchor_.anchor == 1) at = r.x + r.width / 2;
    if (xAnchor_.anchor == 2) at = r.x + r.width;
    // A reference at x 20 and 101 wide, with anchor 1 and offset 5, gives 20 + 50 + 5 = 75. Anchor
    // values other than 1 and 2 measure from the left edge.
    xAnchor_.point = static_cast<std::int16_t>(xAnchor_.offset + at);
  }
  if (yAnchor_.relative) {
    ZQRect r{};
    if (form_) form_->getControlRect(yAnchor_.reference, &r);
    int at = r.y;
    if (yAnchor_.anchor == 1) at = r.y + r.height / 2;
    // The far edge is 4 on this axis, not 2 as it is horizontally.
    if (yAnchor_.anchor == 4) at = r.y + r.height;
    yAnchor_.point = static_cast<std::int16_t>(yAnchor_.offset + at);
  }
}

std::uint8_t CFormsControl::isFocusable() { return 1; }

void CFormsControl::setValue(std::uint32_t value) {
  value_ = value;
  invalidate();
}

std::uint32_t CFormsControl::getValue() { return value_; }

// The old buffer is freed before the copy is made, so the argument must not point into text_
// itself.
void CFormsControl::setText(const char16_t* text) {
  invalidate();
  delete[] text_;
  text_ = nullptr;
  const int len = vuv::ui::TextLength(text);
  if (len == 0) return;
  text_ = new (std::nothrow) char16_t[len + 1];
  if (!text_) return;
  std::copy(text, text + len, text_);
  text_[len] = 0;
}

const char16_t* CFormsControl::getText() { return text_; }

void CFormsControl::replaceInText(const char16_t* placeholder, const char16_t* replacement) {
  invalidate();
  if (!text_) return;
  // Room for the whole text, one full replacement and the terminator: 10 characters and a
  // replacement of 4 ask for 15.
  const std::size_t capacity =
      static_cast<std::size_t>(vuv::ui::TextLength(text_)) + vuv::ui::TextLength(replacement) + 1;
  char16_t* buffer = new (std::nothrow) char16_t[capacity];
  if (buffer) {
    std::copy(text_, text_ + vuv::ui::TextLength(text_) + 1, buffer);
    ZQReplaceInString(buffer, capacity, placeholder, replacement);
  }
  delete[] text_;
  text_ = buffer;
}

void CFormsControl::drawFocus(const ZQRect* screen, std::uint8_t) {
  if (CGLIsDirtyRect(screen))
    AppFillRect(screen->x, screen->y, screen->width, screen->height, focusColour_, focusAlpha_);
}

ZQRect CFormsControl::screenRect() const {
  const ZQRect origin = form_ ? form_->contentRect() : ZQRect{};
  return ZQRect{static_cast<std::int16_t>(origin.x + x_), static_cast<std::int16_t>(origin.y + y_), w_, h_};
}

void CFormsControl::paint(std::uint8_t opacity) {
  const ZQRect r = screenRect();
  if (focused_) drawFocus(&r, opacity);
  draw(&r, opacity);
}

// Marks the rectangle as it stands now. Code that moves or resizes a control has to call this
// before the change as well as after, or the old area is not marked.
void CFormsControl::invalidate() {
  const ZQRect r = screenRect();
  CGLMarkDirtyRect(&r);
}

std::uint8_t CFormsControl::needsRedraw() {
  const ZQRect r = screenRect();
  return CGLIsDirtyRect(&r);
}

void CFormsControl::getRect(ZQRect* rect) const { *rect = ZQRect{x_, y_, w_, h_}; }

std::uint16_t CFormsControl::getNeighbour(int direction) const {
  return direction >= 0 && direction < 4 ? neighbours_[direction] : FORMS_NO_ID;
}

// Closes the gap left by a removed control. A neighbour link to it takes over its own link in the
// same direction, and an anchor on it moves to whatever it was anchored to.
void CFormsControl::reanchor(std::uint16_t removedId, const std::uint16_t removedNeighbours[4],
                             const FormsAnchor& removedX, const FormsAnchor& removedY) {
  for (int d = 0; d < 4; ++d) {
    if (neighbours_[d] == removedId) neighbours_[d] = removedNeighbours[d];
  }
  auto step = [&](FormsAnchor& mine, const FormsAnchor& theirs) {
    if (!mine.relative || mine.reference != removedId) return;
    if (theirs.relative) {
      mine.reference = theirs.reference;
    } else {
      // The removed control had a fixed anchor, so there is no reference to inherit. The anchor
      // becomes an absolute 0, which layout leaves alone.
      mine.relative = 0;
      mine.point = 0;
    }
  };
  step(xAnchor_, removedX);
  step(yAnchor_, removedY);
}

void CFormsControl::setFocused(std::uint8_t focused) {
  invalidate();
  focused_ = focused;
}

// Without focusFields the margin, the focus colour and alpha and the neighbours keep their present
// values. The text is not taken from the descriptor here.
void CFormsControl::initShared(const FormsControlDesc* desc, bool focusFields) {
  id_ = desc->id;
  xAnchor_ = desc->x;
  yAnchor_ = desc->y;
  alignment_ = desc->alignment;
  callback_ = desc->callback;
  if (!focusFields) return;
  margin_ = desc->margin;
  focusColour_ = desc->colour;
  focusAlpha_ = desc->alpha;
  std::copy(desc->neighbours, desc->neighbours + 4, neighbours_);
}

// Needs the points that layout resolved. With the point at 100 and a width of 41, alignment 1
// gives 80, alignment 2 gives 59 and others give 100; the vertical point is used as it is.
void CFormsControl::place(std::int16_t width) {
  int x = xAnchor_.point;
  if (alignment_ == 1) x -= width / 2;
  if (alignment_ == 2) x -= width;
  x_ = static_cast<std::int16_t>(x);
  y_ = yAnchor_.point;
}
