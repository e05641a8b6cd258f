// Word-wrapped text label.
#include <algorithm>
#include <memory>
#include <new>

#include "control_parts.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/text.h"

using namespace vuv::ui;

namespace {

constexpr int kLabelTextSize = 1024;

}  // namespace

CFormsLabel::CFormsLabel(CFormsForm* form) : CFormsControl(form) {}

// The base class's setText stores the text without a layout, so the width, height, font and text
// are all in place before the single layout below measures them.
ZQStatus CFormsLabel::init(const FormsControlDesc* desc) {
  initShared(desc, false);
  width_ = desc->label.width;
  height_ = desc->label.height;
  font_ = desc->label.font;
  CFormsControl::setText(desc->text);
  layout();
  return 0;
}

void CFormsLabel::layout() {
  CFormsControl::layout();
  // The width the text wraps at is kept for drawing: fitting again at the
  // widest line's width could cut a long word elsewhere.
  wrapWidth_ = static_cast<std::int16_t>(
      width_.given ? width_.value : RoomToEdge(alignment_, xAnchor_.point, ContentWidth(form_), true));
  // With no given height, the text may fill the room from the y anchor to the bottom of the form's
  // content.
  int limit = height_.given ? height_.value : ContentHeightForText(form_) - yAnchor_.point;
  // The old result is cleared first, so null or empty text ends with no line buffer and a size of
  // zero.
  lines_.release();
  w_ = 0;
  h_ = 0;
  textHeight_ = 0;
  const char16_t* text = textToMeasure();
  if (text && text[0]) {
    ZQRect size{};
    std::uint16_t mostChars = 0;
    ZQMeasureWrappedText(text, font_, wrapWidth_, &size, &mostChars);
    lines_.allocate(mostChars + 1u);
    w_ = size.width;
    textHeight_ = static_cast<std::int16_t>(std::min<int>(size.height, limit));
    // A given height of 40 stays 40 for text 20 high; draw then leaves (40 - 20) / 2 = 10 pixels
    // above it. Without one, the label is as high as its text.
    h_ = height_.given ? height_.value : textHeight_;
  }
  place(w_);
}

// Takes the low 16 bits of the value as a string number. If the buffer cannot be allocated, the
// old text stays.
void CFormsLabel::setValue(std::uint32_t value) {
  std::unique_ptr<char16_t[]> text(new (std::nothrow) char16_t[kLabelTextSize]);
  if (!text) return;
  ZQGetString(static_cast<std::uint16_t>(value), text.get(), kLabelTextSize);
  setText(text.get());
}

void CFormsLabel::setText(const char16_t* text) {
  CFormsControl::setText(text);
  layout();
  invalidate();
}

void CFormsLabel::replaceInText(const char16_t* placeholder, const char16_t* replacement) {
  CFormsControl::replaceInText(placeholder, replacement);
  layout();
  invalidate();
}

void CFormsLabel::draw(const ZQRect* screen, std::uint8_t opacity) {
  if (!text_) return;
  lines_.drawLines(text_, screen->x, screen->y + (screen->height - textHeight_) / 2, screen->y + screen->height,
                   screen->width, wrapWidth_, alignment_, font_, opacity);
}
