// Check box and radio button.
#include <algorithm>

#include "control_parts.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/text.h"

using namespace vuv::ui;

// Implements one control that acts as a check box or as a radio button, depending on whether it
// has a group. A check box flips its own value, while a radio button asks the form to select it
// within the group. Enter and a completed tap both go through toggle, which then reports the
// resulting state. layout measures the box and the wrapped text beside it and stores the offsets
// that draw uses, so changes of text must lead back to layout.
CFormsCheckBox::CFormsCheckBox(CFormsForm* form) : CFormsControl(form) { focusable_ = 1; }

ZQStatus CFormsCheckBox::init(const FormsControlDesc* desc) {
  initShared(desc, true);
  const FormsCheckBoxFields& f = desc->checkBox;
  groupId_ = f.group;
  box_ = f.box;
  boxChecked_ = f.boxChecked;
  alpha_ = f.alpha;
  focusedBox_ = f.focusedBox;
  focusedBoxChecked_ = f.focusedBoxChecked;
  focusedAlpha_ = f.focusedAlpha;
  gap_ = f.gap.given ? f.gap.value : 0;
  textWidth_ = f.textWidth;
  height_ = f.height;
  font_ = f.font;
  CFormsControl::setText(desc->text);
  layout();
  return 0;
}

void CFormsCheckBox::layout() {
  CFormsControl::layout();
  // Marks the old rectangle before the size and position change; the call at the end marks the new
  // one.
  invalidate();
  int boxWidth = BlobWidth(box_);
  int w = boxWidth;
  int h = height_.given ? height_.value : BlobHeight(box_);
  boxX_ = margin_;
  textX_ = 0;
  textWidthMeasured_ = 0;
  textHeight_ = 0;
  lines_.release();
  if (text_ && text_[0]) {
    // With no width given, the text may run as far as the edge of the form's content.
    int room = textWidth_.given ? textWidth_.value : RoomToEdge(alignment_, xAnchor_.point, ContentWidth(form_), false);
    // The box and the gap come out of the room before wrapping: 200 with a gap of 6 and a box of
    // 20 leaves 174 for the text.
    wrapWidth_ = static_cast<std::int16_t>(room - gap_ - boxWidth);
    ZQRect size{};
    std::uint16_t mostChars = 0;
    ZQMeasureWrappedText(text_, font_, wrapWidth_, &size, &mostChars);
    textWidthMeasured_ = size.width;
    textHeight_ = size.height;
    // A given height also caps the text's height, so longer text cannot make the control taller.
    if (height_.given) textHeight_ = std::min(textHeight_, height_.value);
    h = std::max<int>(h, textHeight_);
    textX_ = static_cast<std::int16_t>(gap_ + margin_ + boxWidth);
    // The measured text counts here, not the room it was offered. A box of 20, a gap of 6 and text
    // of 80 make 106, and a margin of 2 brings w_ to 110.
    w = gap_ + textWidthMeasured_ + boxWidth;
    lines_.allocate(mostChars + 1u);
  }
  w_ = static_cast<std::int16_t>(w + 2 * margin_);
  h_ = static_cast<std::int16_t>(h + 2 * margin_);
  // Box and text are centred separately, so a small box sits halfway down a text of several lines.
  boxY_ = static_cast<std::int16_t>((h_ - BlobHeight(box_)) / 2);
  textY_ = static_cast<std::int16_t>((h_ - textHeight_) / 2);
  place(w_);
  invalidate();
}

void CFormsCheckBox::setText(const char16_t* text) {
  CFormsControl::setText(text);
  layout();
  invalidate();
}

void CFormsCheckBox::replaceInText(const char16_t* placeholder, const char16_t* replacement) {
  CFormsControl::replaceInText(placeholder, replacement);
  layout();
  invalidate();
}

void CFormsCheckBox::toggle() {
  if (groupId_ == FORMS_NO_ID) {
    value_ = value_ ? 0 : 1;
  } else if (value_ == 0) {
    // value_ is not written here, and the event below reads it, so the selection has to come
    // first. A grouped button needs a form.
    form_->selectInGroup(groupId_, id_);
  }
  // A radio button already on stays on, and still reports.
  invalidate();
  FormsEvent event{};
  event.type = FORMS_EVENT_CHECK;
  event.check = FormsCheckEventFields{id_, groupId_, static_cast<std::uint8_t>(value_ ? 1 : 0)};
  SendControlEvent(callback_, form_, &event);
}

FormsResult CFormsCheckBox::handleKey(std::uint16_t key, std::uint8_t isVirtual) {
  // Enter is consumed here, whereas the push button lets it travel on.
  if (!isVirtual || key != kKeyEnter) return FORMS_NOT_HANDLED;
  toggle();
  return FORMS_HANDLED;
}

// A toggle takes a press and a release inside the rectangle. Any pen report from outside clears
// pressed_, so a pen that slides out and back in no longer toggles on release.
FormsResult CFormsCheckBox::handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) {
  if (!PenInside(x, y, x_, y_, w_, h_)) {
    pressed_ = 0;
    return FORMS_NOT_HANDLED;
  }
  if (state == vuv::pen::kDown) {
    pressed_ = 1;
  } else if (state == vuv::pen::kUp && pressed_) {
    pressed_ = 0;
    toggle();
  }
  return FORMS_HANDLED;
}

void CFormsCheckBox::draw(const ZQRect* screen, std::uint8_t opacity) {
  bool useFocused = focused_ && focusedBox_ != FORMS_NO_BLOB;
  // The unchecked focused blob decides for both states: without it, a checked control also keeps
  // its unfocused look.
  std::uint16_t box = useFocused ? (value_ ? focusedBoxChecked_ : focusedBox_) : (value_ ? boxChecked_ : box_);
  std::uint8_t alpha = DrawAlpha(useFocused ? focusedAlpha_ : alpha_, opacity);
  if (box != FORMS_NO_BLOB) {
    AppDrawBlob(box, static_cast<std::int16_t>(screen->x + boxX_), static_cast<std::int16_t>(screen->y + boxY_), alpha);
  }
  if (text_) {
    lines_.drawLines(text_, screen->x + textX_, screen->y + textY_, screen->y + screen->height, textWidthMeasured_,
                     wrapWidth_, ZQALIGN_LEFT, font_, alpha);
  }
}

void CFormsCheckBox::drawFocus(const ZQRect* screen, std::uint8_t opacity) {
  if (focusedBox_ == FORMS_NO_BLOB) CFormsControl::drawFocus(screen, opacity);
}
