// A form: loading from its kFRM record, its four rectangles, its title,
// moving, and its controls by id.
#include <algorithm>
#include <memory>
#include <new>

#include "form_internal.h"
#include "text_internal.h"
#include "vuv/app.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"
#include "vuv/mapped_resource.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/layout_table.h"
#include "vuv/ui/text.h"

using vuv::ui::BlobHeight;
using vuv::ui::BlobWidth;
using vuv::ui::RoundUp;

namespace {

constexpr std::uint32_t kTagForm = vuv::ResourceTag("kFRM");
constexpr std::uint16_t kNone = 0xFFFF;
constexpr int kTitleCapacity = 100;

std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

CFormsForm::CFormsForm() {
  std::fill(std::begin(frame_), std::end(frame_), kNone);
  std::fill(std::begin(titleBar_), std::end(titleBar_), kNone);
  // May be null when memory is short, so the methods below test it before use.
  controls_ = new (std::nothrow) CFormsControlList;
}

CFormsForm::~CFormsForm() {
  // Sent first, while the controls and the title still exist for the callback to read.
  sendPlain(FORMS_EVENT_DESTROY);
  CGLMarkDirtyRect(&outer_);
  menuInvalidate();
  delete[] titleText_;
  delete controls_;
  freeMenus();
}

ZQStatus CFormsForm::load(CFormsManager* owner, std::uint16_t formId, FormsCallback callback, std::uint32_t userValue) {
  ZQMappedResource resource;
  const void* record = resource.loadMapped(kTagForm, formId);
  if (!record) return -1;
  return loadRecord(owner, formId, static_cast<const std::uint8_t*>(record), resource.size(), callback, userValue);
}

ZQStatus CFormsForm::loadRecord(CFormsManager* owner, std::uint16_t formId, const std::uint8_t* record,
                                std::uint32_t size, FormsCallback callback, std::uint32_t userValue) {
  FormsRecordHeader h{};
  std::int16_t width = 0, height = 0, margin = 0;
  // Checked before a member changes, so a bad header leaves the form as it was. The width is
  // required; a height or margin index of kNone is accepted and leaves 0.
  if (!FormsReadHeader(record, size, &h) || !ZQLayoutEntry(h.contentWidthIndex, &width) ||
      (h.contentHeightIndex != kNone && !ZQLayoutEntry(h.contentHeightIndex, &height)) ||
      (h.marginIndex != kNone && !ZQLayoutEntry(h.marginIndex, &margin))) {
    ZQTrace(6, "CFormsForm::load: form %u has a bad header", formId);
    return -1;
  }
  formId_ = formId;
  userValue_ = userValue;
  owner_ = owner;
  callback_ = callback;
  readHeader(h);
  content_.width = width;
  content_.height = height;
  fitHeight_ = h.contentHeightIndex == kNone ? 1 : 0;
  controlMargin_ = margin;

  // Needs the width, margin, colours and callback set above, which it hands to the reader. The
  // focus follows, since its id must already be in the list.
  readControls(record, size, h.controlCount);
  if (controls_ && h.firstFocusId != kNone) controls_->setFocus(h.firstFocusId);
  if (controls_) controls_->layoutAll();
  if (fitHeight_ && controls_) {
    ZQRect box{};
    controls_->bounds(&box);
    // The bottom edge of the controls, so a gap above the first one counts: a box at y 8 with
    // height 100 gives 108.
    content_.height = I16(box.y + box.height);
  }
  outer_.x = 0;
  outer_.y = 0;
  calculateLayout();
  calculateTitleSize();
  sendPlain(FORMS_EVENT_INIT);
  // The target less the present place gives the step: on a screen 240 wide, a form 200 wide at x 0
  // moves by 20. outer_ is read after the init event, so a size changed in answer to it is centred
  // too.
  moveBy(I16((ZQGetScreenWidth() - outer_.width) / 2 - outer_.x),
         I16((ZQGetScreenHeight() - outer_.height) / 2 - outer_.y));
  CGLMarkDirtyRect(&outer_);
  return 0;
}

void CFormsForm::readHeader(const FormsRecordHeader& h) {
  std::copy(std::begin(h.frame), std::end(h.frame), frame_);
  frameAlpha_ = h.frameAlpha;
  std::copy(std::begin(h.titleBar), std::end(h.titleBar), titleBar_);
  titleBarAlpha_ = h.titleBarAlpha;
  titleFont_ = h.titleFont;
  titleAlpha_ = h.titleAlpha;
  // Comes after the title font and the blobs, because setTitle() measures with them. The title's
  // place is worked out again once the content is laid out.
  if (h.titleStringId != kNone) setTitle(h.titleStringId);
  bodyAlpha_ = h.bodyAlpha;
  bodyColour_ = FormsRecordColour(h.bodyRgb[0], h.bodyRgb[1], h.bodyRgb[2]);
  controlAlpha_ = h.controlAlpha;
  controlColour_ = FormsRecordColour(h.controlRgb[0], h.controlRgb[1], h.controlRgb[2]);
}

void CFormsForm::readControls(const std::uint8_t* record, std::uint32_t size, std::uint16_t count) {
  if (!controls_) return;
  std::unique_ptr<FormsRecordTexts> texts(new (std::nothrow) FormsRecordTexts);
  if (!texts) return;
  const FormsReadContext context{content_.width, content_.height, controlMargin_,
                                 controlColour_, controlAlpha_,   callback_};
  std::uint32_t at = FORMS_HEADER_SIZE;
  for (std::uint16_t i = 0; i < count; ++i) {
    FormsControlDesc desc{};
    std::uint32_t recordSize = 0;
    // The count is an upper limit, as FORMS_READ_END stops earlier. Skipped and repeated records
    // still move `at` on, so the next read starts at a record's beginning; size - at is what is
    // left.
    const FormsReadResult r = FormsReadControl(record + at, size - at, context, &desc, texts.get(), &recordSize);
    if (r == FORMS_READ_END) break;
    at += recordSize;
    if (r == FORMS_READ_SKIP) continue;
    if (controls_->find(desc.id)) {
      ZQTrace(6, "CFormsForm::load: form %u repeats control id %u", formId_, desc.id);
      continue;
    }
    controls_->add(this, &desc);  // a control that cannot be made is left out
  }
}

void CFormsForm::setTitle(std::uint16_t stringId) {
  char16_t text[kTitleCapacity];
  ZQGetString(stringId, text, kTitleCapacity);
  setTitle(text);
}

void CFormsForm::setTitle(const char16_t* text) {
  // The old text goes before the new one is read, so `text` must not point into titleText_. An
  // empty text leaves the form without a title.
  delete[] titleText_;
  titleText_ = nullptr;
  const int len = vuv::ui::TextLength(text);
  if (len > 0) {
    titleText_ = new (std::nothrow) char16_t[len + 1];
    if (titleText_) {
      std::copy(text, text + len, titleText_);
      titleText_[len] = 0;
    }
  }
  calculateTitleSize();
}

void CFormsForm::close() { closing_ = 1; }

// Works out outer_, body_ and content_ from the content's size and empties title_, so
// calculateTitleSize() has to follow. Without a frame the form is placed from the screen's centre;
// with one it is built from outer_'s top left corner.
void CFormsForm::calculateLayout() {
  content_.x = I16((ZQGetScreenWidth() - content_.width) / 2);
  content_.y = I16((ZQGetScreenHeight() - content_.height) / 2);
  if (frame_[0] == kNone) {
    outer_ = content_;
    body_ = content_;
    if (titleText_) {
      const int h = AppGetFontLineHeight(titleFont_);
      body_.y = I16(body_.y - h);
      outer_.y = I16(outer_.y - h);
      body_.height = I16(body_.height + h);
      outer_.height = I16(outer_.height + h);
    }
  } else {
    // The body takes whole tiles: content 150 wide with tiles of 16 gives a body of 160, and caps
    // of 10 on both sides give an outer width of 180.
    body_.width = I16(RoundUp(content_.width, BlobWidth(frame_[1])));
    outer_.width = I16(body_.width + BlobWidth(frame_[2]) + BlobWidth(frame_[0]));
    body_.x = I16(outer_.x + (outer_.width - body_.width) / 2);
    body_.height = I16(RoundUp(content_.height, BlobHeight(frame_[3])));
    outer_.height = I16(body_.height + BlobHeight(frame_[4]) + BlobHeight(frame_[0]));
    body_.y = I16(outer_.y + BlobHeight(frame_[0]));
    const int capRise = titleBar_[0] == kNone ? 0 : BlobHeight(titleBar_[0]) - BlobHeight(frame_[0]);
    if (capRise > 0) {
      // A title bar cap 40 high over a frame corner of 24 rises by 16; with tiles of 10 that
      // becomes 20 more rows, added at the bottom as body_.y is kept.
      const int extra = RoundUp(capRise, BlobHeight(frame_[7]));
      body_.height = I16(body_.height + extra);
      outer_.height = I16(outer_.height + extra);
    }
  }
  title_ = ZQRect{outer_.x, outer_.y, 0, 0};
  // The content is centred in the body, also under the title bar.
  content_.x = I16(outer_.x + (outer_.width - content_.width) / 2);
  content_.y = I16(body_.y + (body_.height - content_.height) / 2);
  // A move by nothing still runs the edge checks, which bring a grown form back onto the screen.
  moveBy(0, 0);
}

void CFormsForm::calculateTitleSize() {
  if (!titleText_) return;
  int width = ZQTextWidth(titleText_, titleFont_, 0xFFFF);
  int height = AppGetFontLineHeight(titleFont_);
  if (frame_[0] != kNone) height = std::max(height, BlobHeight(frame_[0]));
  if (titleBar_[0] != kNone) {
    const int lw = BlobWidth(titleBar_[0]);
    int n = 1;
    if (lw < 1) {
      ZQTrace(9, "CFormsForm::calculateTitleSize: zero width for blob ID %hd", static_cast<short>(titleBar_[0]));
    } else {
      // A text 50 wide over tiles of 16 takes 4 of them, 64 in all, to which the two caps are
      // added.
      n = RoundUp(width, lw) / lw;
    }
    width = lw * n + BlobWidth(titleBar_[2]) + lw;
    height = std::max(height, BlobHeight(titleBar_[0]));
  }
  title_.width = I16(width);
  title_.height = I16(height);
  title_.x = I16(content_.x + (content_.width - width) / 2);
}

void CFormsForm::moveBy(std::int16_t dx16, std::int16_t dy16) {
  CGLMarkDirtyRect(&outer_);
  int dx = dx16, dy = dy16;
  int x = outer_.x + dx, y = outer_.y + dy;
  const int sw = ZQGetScreenWidth(), sh = ZQGetScreenHeight();
  // Left before right: a form wider than the screen ends left of 0 when
  // pushed right; drawing clips it.
  if (x < 0) {
    dx -= x;
    x = 0;
  } else if (x + outer_.width > sw) {
    const int over = x + outer_.width - sw;
    // The step is corrected along with the place: on a screen 240 wide, a form 100 wide at 120
    // asked to move 40 would end at 260, so it moves 20, to 140.
    dx -= over;
    x -= over;
  }
  if (y < 0) {
    dy -= y;
    y = 0;
  } else if (y + outer_.height > sh) {
    const int over = y + outer_.height - sh;
    dy -= over;
    y -= over;
  }
  outer_.x = I16(x);
  outer_.y = I16(y);
  for (ZQRect* r : {&title_, &body_, &content_}) {
    r->x = I16(r->x + dx);
    r->y = I16(r->y + dy);
  }
  CGLMarkDirtyRect(&outer_);
}

void CFormsForm::relayout() {
  if (!controls_) return;
  controls_->layoutAll();
  // A form of fixed height is done here, since its rectangles do not depend on its controls.
  if (!fitHeight_) return;
  invalidate();
  ZQRect box{};
  controls_->bounds(&box);
  content_.height = I16(box.y + box.height);
  calculateLayout();
  calculateTitleSize();
  invalidate();
}

ZQStatus CFormsForm::addControl(const FormsControlDesc* desc) {
  if (!controls_) return 0;
  const ZQStatus status = controls_->add(this, desc);
  // Runs even when the control could not be added, and the status of the add is still what the
  // caller gets.
  relayout();
  return status;
}

void CFormsForm::removeControl(std::uint16_t id) {
  if (!controls_) return;
  controls_->remove(id);
  relayout();
}

void CFormsForm::setControlValue(std::uint16_t id, std::uint32_t value) {
  if (!controls_) return;
  controls_->setValue(id, value);
  // A new value can change a control's size, and with it the height of a fitting form.
  relayout();
}

void CFormsForm::setControlText(std::uint16_t id, const char16_t* text) {
  if (!controls_) return;
  controls_->setText(id, text);
  relayout();
}

void CFormsForm::replaceInControlText(std::uint16_t id, const char16_t* placeholder, const char16_t* replacement) {
  if (!controls_) return;
  controls_->replaceInText(id, placeholder, replacement);
  relayout();
}

std::uint32_t CFormsForm::getControlValue(std::uint16_t id) { return controls_ ? controls_->getValue(id) : 0; }

const char16_t* CFormsForm::getControlText(std::uint16_t id) { return controls_ ? controls_->getText(id) : nullptr; }

CFormsControl* CFormsForm::getControl(std::uint16_t id) { return controls_ ? controls_->getControl(id) : nullptr; }

void CFormsForm::getControlRect(std::uint16_t id, ZQRect* rect) {
  if (controls_) controls_->getRect(id, rect);
}

std::uint16_t CFormsForm::getControlNeighbour(std::uint16_t id, int direction) {
  return controls_ ? controls_->getNeighbour(id, direction) : FORMS_NO_ID;
}

void CFormsForm::selectInGroup(std::uint16_t group, std::uint16_t id) {
  // No relayout() here, unlike after a change of value or text.
  if (controls_) controls_->selectInGroup(group, id);
}
