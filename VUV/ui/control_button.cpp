// Push button and slider.
#include <algorithm>

#include "control_parts.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/text.h"

using namespace vuv::ui;

// Implements a push button and a 0 to 100 slider, both sized from their blobs and reporting to the
// form's callback through SendControlEvent. In each, init copies the descriptor and ends with
// layout, which must run again whenever something that affects the size changes. Input handlers
// change the state and send the event, while draw reads that state to choose between the normal
// and the highlighted blobs. The base focus fill is used just when a control has no focused blobs
// of its own.
CFormsButton::CFormsButton(CFormsForm* form) : CFormsControl(form) { focusable_ = 1; }

ZQStatus CFormsButton::init(const FormsControlDesc* desc) {
  initShared(desc, true);
  const FormsButtonFields& f = desc->button;
  normal_ = f.normal;
  normalAlpha_ = f.normalAlpha;
  pressedBlobs_ = f.pressed;
  pressedAlpha_ = f.pressedAlpha;
  focusedBlobs_ = f.focused;
  focusedAlpha_ = f.focusedAlpha;
  font_ = f.font;
  CFormsControl::setText(desc->text);
  layout();
  return 0;
}

void CFormsButton::layout() {
  CFormsControl::layout();
  int w = 0, h = 0;
  bool hasText = text_ && text_[0];
  // The line height counts even when there is no text, so an empty button with a font keeps its
  // height.
  if (font_ != ZQFONT_NONE) {
    h = AppGetFontLineHeight(font_);
    if (hasText) w = ZQTextWidth(text_, font_, 0xFFFF);
  }
  if (normal_.left != FORMS_NO_BLOB) {
    // The middle is rounded up to whole tiles: text 50 wide over a 16 wide tile gives (50 + 15) /
    // 16 * 16 = 64, and the two end blobs are added to that.
    if (hasText) {
      // A middle tile of no width rounds nothing: the text's own width stands.
      if (int tile = BlobWidth(normal_.middle); tile > 0) w = (w + tile - 1) / tile * tile;
      w += BlobWidth(normal_.right) + BlobWidth(normal_.left);
    } else {
      // With no text the left blob alone is the button's face.
      w = BlobWidth(normal_.left);
    }
    h = std::max<int>(h, BlobHeight(normal_.left));
  }
  w_ = static_cast<std::int16_t>(w + 2 * margin_);
  h_ = static_cast<std::int16_t>(h + 2 * margin_);
  place(w_);
}

// The value is a string number and is turned into text at once. value_ is not touched, so getValue
// does not return it.
void CFormsButton::setValue(std::uint32_t value) {
  char16_t text[100];
  ZQGetString(static_cast<std::uint16_t>(value), text, 100);
  setText(text);
}

// The base call marks the old rectangle before the text changes; the call after layout marks the
// new one, which may be larger or shifted by the alignment.
void CFormsButton::setText(const char16_t* text) {
  CFormsControl::setText(text);
  layout();
  invalidate();
}

void CFormsButton::replaceInText(const char16_t* placeholder, const char16_t* replacement) {
  CFormsControl::replaceInText(placeholder, replacement);
  layout();
  invalidate();
}

void CFormsButton::fire() {
  FormsEvent event{};
  event.type = FORMS_EVENT_BUTTON;
  event.button = FormsButtonEventFields{id_, x_, y_, w_, h_};
  SendControlEvent(callback_, form_, &event);
}

FormsResult CFormsButton::handleKey(std::uint16_t key, std::uint8_t isVirtual) {
  // Enter also travels on to the form's caller.
  if (isVirtual && key == kKeyEnter) fire();
  return FORMS_NOT_HANDLED;
}

FormsResult CFormsButton::handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) {
  return HandleTap(*this, pressed_, state, x, y, [this] { fire(); });
}

void CFormsButton::draw(const ZQRect* screen, std::uint8_t opacity) {
  if (!CGLIsDirtyRect(screen)) return;
  const FormsTileBlobs* set = &normal_;
  std::uint8_t alpha = normalAlpha_;
  // Pressed wins over focused. A set without a left blob counts as absent, so a pressed button
  // with no pressed set still shows its focused one.
  if (pressed_ && pressedBlobs_.left != FORMS_NO_BLOB) {
    set = &pressedBlobs_;
    alpha = pressedAlpha_;
  } else if (focused_ && focusedBlobs_.left != FORMS_NO_BLOB) {
    set = &focusedBlobs_;
    alpha = focusedAlpha_;
  }
  alpha = DrawAlpha(alpha, opacity);
  bool hasText = text_ && text_[0];
  // The right-hand limit is where the right end blob starts: a button at x 10, 100 wide, with
  // margin 2 and an 8 wide end, passes 10 + 100 - 2 - 8 = 100.
  DrawTiles(*set, screen->x + margin_, screen->y + margin_, screen->x + screen->width - margin_ - BlobWidth(set->right),
            hasText, alpha);
  if (hasText && font_ != ZQFONT_NONE) {
    ZQDrawGlyphText(text_, screen->x,
                    static_cast<std::int16_t>(screen->y + (screen->height - AppGetFontLineHeight(font_)) / 2),
                    screen->width, ZQALIGN_CENTRE, font_, alpha);
  }
}

// paint calls this before draw, so the fill lies beneath the button's face.
void CFormsButton::drawFocus(const ZQRect* screen, std::uint8_t opacity) {
  if (focusedBlobs_.left == FORMS_NO_BLOB) CFormsControl::drawFocus(screen, opacity);
}

CFormsSlider::CFormsSlider(CFormsForm* form) : CFormsControl(form) { focusable_ = 1; }

ZQStatus CFormsSlider::init(const FormsControlDesc* desc) {
  initShared(desc, true);
  const FormsSliderFields& f = desc->slider;
  track_ = f.track;
  trackAlpha_ = f.trackAlpha;
  focusedTrack_ = f.focusedTrack;
  focusedTrackAlpha_ = f.focusedTrackAlpha;
  thumb_ = f.thumb;
  step_ = f.step;
  layout();
  return 0;
}

// The thumb's width is added to the track's because the thumb is centred on its value: at 0 and at
// 100 half of it hangs over the track's end.
void CFormsSlider::layout() {
  CFormsControl::layout();
  w_ = static_cast<std::int16_t>(BlobWidth(track_) + BlobWidth(thumb_) + 2 * margin_);
  h_ = static_cast<std::int16_t>(std::max(BlobHeight(track_), BlobHeight(thumb_)) + 2 * margin_);
  place(w_);
}

// Sets the value silently; user input goes through changeTo, which also reports. The argument is
// unsigned, so a negative number passed in ends up as 100.
void CFormsSlider::setValue(std::uint32_t value) {
  value_ = std::min<std::uint32_t>(value, 100);
  invalidate();
}

// Takes a signed value so that a step below zero can be clamped: 3 minus a step of 5 arrives as -2
// and is stored as 0. The event is sent even if the clamped value equals the old one.
void CFormsSlider::changeTo(int value) {
  value_ = static_cast<std::uint32_t>(std::clamp(value, 0, 100));
  invalidate();
  FormsEvent event{};
  event.type = FORMS_EVENT_SLIDER;
  event.slider = FormsSliderEventFields{id_, static_cast<std::uint8_t>(value_)};
  SendControlEvent(callback_, form_, &event);
}

FormsResult CFormsSlider::handleKey(std::uint16_t key, std::uint8_t isVirtual) {
  // Both arrows are consumed even at the ends of the range, so they do not travel on from a
  // focused slider.
  if (!isVirtual || (key != kKeyLeft && key != kKeyRight)) return FORMS_NOT_HANDLED;
  int value = static_cast<int>(value_);
  changeTo(key == kKeyLeft ? value - step_ : value + step_);
  return FORMS_HANDLED;
}

// The pen state is ignored: a press, a drag or a release inside the rectangle each sets the value
// from its position.
FormsResult CFormsSlider::handlePen(std::uint32_t, std::int16_t x, std::int16_t y) {
  if (!PenInside(x, y, x_, y_, w_, h_)) return FORMS_NOT_HANDLED;
  // The value is measured along the unfocused track; without one there is
  // nothing to measure along, and the value stays.
  int trackWidth = BlobWidth(track_);
  if (trackWidth <= 0) return FORMS_HANDLED;
  // layout made the control wider than the track, so the track's left edge is found by centring.
  // With x_ 10, w_ 120 and a track of 100, tx is 20 and a pen at 45 gives 25. A pen beside the
  // track falls outside 0 to 100 and is clamped by changeTo.
  int tx = x_ + (w_ - trackWidth) / 2;
  changeTo((x - tx) * 100 / trackWidth);
  return FORMS_HANDLED;
}

void CFormsSlider::draw(const ZQRect* screen, std::uint8_t opacity) {
  if (!CGLIsDirtyRect(screen)) return;
  bool useFocused = focused_ && focusedTrack_ != FORMS_NO_BLOB;
  std::uint16_t track = useFocused ? focusedTrack_ : track_;
  std::uint8_t alpha = DrawAlpha(useFocused ? focusedTrackAlpha_ : trackAlpha_, opacity);
  // Measured from the track being drawn, so the thumb follows the focused track when its width
  // differs.
  int trackWidth = BlobWidth(track);
  int tx = screen->x + (screen->width - trackWidth) / 2;
  if (track != FORMS_NO_BLOB) {
    AppDrawBlob(track, static_cast<std::int16_t>(tx),
                static_cast<std::int16_t>(screen->y + (screen->height - BlobHeight(track)) / 2), alpha);
  }
  if (thumb_ != FORMS_NO_BLOB) {
    // The thumb's middle sits on the value: tx 20, value 50, a track of 100 and a thumb of 20 draw
    // it at 20 + 50 - 10 = 60.
    AppDrawBlob(thumb_,
                static_cast<std::int16_t>(tx + static_cast<int>(value_) * trackWidth / 100 - BlobWidth(thumb_) / 2),
                static_cast<std::int16_t>(screen->y + (screen->height - BlobHeight(thumb_)) / 2), alpha);
  }
}

void CFormsSlider::drawFocus(const ZQRect* screen, std::uint8_t opacity) {
  if (focusedTrack_ == FORMS_NO_BLOB) CFormsControl::drawFocus(screen, opacity);
}
