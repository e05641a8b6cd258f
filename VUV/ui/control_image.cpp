// Image: one blob centred in its rectangle.
#include "control_parts.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/hooks.h"

using namespace vuv::ui;

// Shows a single blob, whose number is the control's value. The size comes from the descriptor if
// given, otherwise from the blob, so a change of value runs layout again.
CFormsImage::CFormsImage(CFormsForm* form) : CFormsControl(form) { value_ = FORMS_NO_BLOB; }

ZQStatus CFormsImage::init(const FormsControlDesc* desc) {
  initShared(desc, true);
  value_ = desc->image.blob;
  alpha_ = desc->image.alpha;
  width_ = desc->image.width;
  height_ = desc->image.height;
  layout();
  return 0;
}

void CFormsImage::layout() {
  CFormsControl::layout();
  // Without a blob the image takes no room.
  w_ = 0;
  h_ = 0;
  if (value_ != FORMS_NO_BLOB) {
    auto blob = static_cast<std::uint16_t>(value_);
    // Width and height are chosen separately: a given width can go with the blob's own height.
    w_ = width_.given ? width_.value : BlobWidth(blob);
    h_ = height_.given ? height_.value : BlobHeight(blob);
  }
  place(w_);
}

void CFormsImage::setValue(std::uint32_t value) {
  // Marked before and after, as the new blob may cover a different area.
  invalidate();
  value_ = value & 0xFFFF;
  layout();
  invalidate();
}

void CFormsImage::draw(const ZQRect* screen, std::uint8_t opacity) {
  if (value_ == FORMS_NO_BLOB || !CGLIsDirtyRect(screen)) return;
  auto blob = static_cast<std::uint16_t>(value_);
  // The blob is not scaled; a larger given size just leaves space around it.
  AppDrawBlob(blob, static_cast<std::int16_t>(screen->x + (screen->width - BlobWidth(blob)) / 2),
              static_cast<std::int16_t>(screen->y + (screen->height - BlobHeight(blob)) / 2),
              DrawAlpha(alpha_, opacity));
}
