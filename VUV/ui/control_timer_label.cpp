// Timer label: a label counting centiseconds with the frame clock.
#include <algorithm>
#include <cstdint>

#include "control_parts.h"
#include "vuv/graphics/metrics.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/text.h"

using namespace vuv::ui;

namespace {

constexpr char16_t kDefaultPlaceholder[] = u"#TIMER#";
constexpr std::uint8_t kCountsUp = 1;

}  // namespace

CFormsTimerLabel::CFormsTimerLabel(CFormsForm* form)
    : CFormsLabel(form), template_(kDefaultPlaceholder), placeholder_(kDefaultPlaceholder) {}

ZQStatus CFormsTimerLabel::init(const FormsControlDesc* desc) {
  initShared(desc, false);
  const FormsTimerLabelFields& f = desc->timerLabel;
  width_ = f.width;
  height_ = f.height;
  font_ = f.font;
  flags_ = f.flags;
  if (f.placeholder) placeholder_ = f.placeholder;
  if (f.templateText) template_ = f.templateText;
  setValue(f.start);
  showCount();
  layout();
  return 0;
}

void CFormsTimerLabel::setValue(std::uint32_t value) {
  // The count is signed: a start beyond its largest value is held there.
  auto start = static_cast<std::int32_t>(std::min<std::uint32_t>(value, 0x7FFFFFFF));
  if (flags_ & kCountsUp) {
    target_ = start;
    current_ = 0;
  } else {
    current_ = start;
    target_ = 0;
  }
  running_ = current_ != target_;
}

std::u16string CFormsTimerLabel::withCount(const std::u16string& count) const {
  std::u16string shown = template_;
  if (std::size_t at = shown.find(placeholder_); !placeholder_.empty() && at != std::u16string::npos) {
    shown.replace(at, placeholder_.size(), count);
  }
  return shown;
}

void CFormsTimerLabel::showCount() { CFormsControl::setText(withCount(DecimalText(current_ / 100)).c_str()); }

const char16_t* CFormsTimerLabel::textToMeasure() {
  // Measured with the widest count it can show, so that a count gaining a
  // digit, or a wider digit, stays inside the label.
  std::size_t digits = DecimalText(std::max(current_, target_) / 100).size();
  char16_t widest = u'0';
  for (char16_t d = u'1'; d <= u'9'; ++d) {
    if (ZQGlyphAdvance(d, font_) > ZQGlyphAdvance(widest, font_)) widest = d;
  }
  widest_ = withCount(std::u16string(digits, widest));
  return widest_.c_str();
}

void CFormsTimerLabel::layout() {
  CFormsLabel::layout();
  // Every count's lines fit within the widest count's width, and none has
  // more characters than the widest text.
  if (!widest_.empty() && lines_.present()) {
    wrapWidth_ = w_;
    lines_.allocate(widest_.size() + 1);
  }
}

void CFormsTimerLabel::update() {
  if (!running_) return;
  if (current_ == target_) {
    // The arrival waits until the form is the active one.
    if (!form_->active()) return;
    running_ = 0;
    FormsEvent event{};
    event.type = FORMS_EVENT_TIMER;
    event.timer = FormsTimerFields{id_};
    SendControlEvent(callback_, form_, &event);
    return;
  }
  auto ticks = static_cast<std::int64_t>(CGLGetTicksDelta());
  current_ = static_cast<std::int32_t>(current_ < target_ ? std::min<std::int64_t>(current_ + ticks, target_)
                                                          : std::max<std::int64_t>(current_ - ticks, target_));
  showCount();
}

void CFormsTimerLabel::setText(const char16_t* text) { template_ = text ? text : u""; }

void CFormsTimerLabel::replaceInText(const char16_t* placeholder, const char16_t* replacement) {
  if (!text_ || !placeholder || !placeholder[0] || !replacement) return;
  std::u16string p(placeholder);
  if (std::size_t at = template_.find(p); at != std::u16string::npos) template_.replace(at, p.size(), replacement);
}
