// Drawing a form by its dirty parts: body, frame, title and controls, or
// only an outline while it is dragged.
#include "form_internal.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/text.h"

using vuv::ui::BlobHeight;
using vuv::ui::BlobWidth;
using vuv::ui::ClampAlpha;

namespace {
std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }
}  // namespace

// The inner dirty tests run only when `outer_` is dirty, and the layers go from back to front:
// body, frame, title, controls, menus. The menus are drawn even when `outer_` is clean; a closing
// form draws neither itself nor them.
void CFormsForm::draw() {
  if (closing_) return;
  // How far the form is from full opacity, taken off each part's own alpha. With `opacity_` 200, t
  // is 55: a body alpha of 100 becomes 45, and one of 40 is clamped to 0.
  const int t = 255 - opacity_;
  if (CGLIsDirtyRect(&outer_)) {
    if (dragging_ && outlineWhileDragging_) {
      ZQDrawBevelFrame(outer_.x, outer_.y, outer_.width, outer_.height, 3, bodyColour_, bodyColour_,
                       ClampAlpha(bodyAlpha_ - t));
    } else {
      if (CGLIsDirtyRect(&body_)) {
        AppFillRect(body_.x, body_.y, body_.width, body_.height, bodyColour_, ClampAlpha(bodyAlpha_ - t));
        // Sent between body and frame, so what the callback draws here lies under the frame, title
        // and controls.
        FormsEvent e{};
        e.type = FORMS_EVENT_BODY_DRAWN;
        e.drawn.opacity = opacity_;
        sendEvent(&e);
      }
      if (frame_[0] != 0xFFFF) drawFrame(ClampAlpha(frameAlpha_ - t));
      if (titleText_ && CGLIsDirtyRect(&title_)) drawTitle(static_cast<std::uint8_t>(t));
      if (CGLIsDirtyRect(&content_)) {
        if (controls_) controls_->draw(opacity_);
        FormsEvent e{};
        e.type = FORMS_EVENT_DRAWN;
        e.drawn.opacity = opacity_;
        sendEvent(&e);
      }
    }
  }
  menuDraw();
}

// Corners, then the top and bottom edges tiled between them, then the left
// and right edges. An edge tile of no width or height is left out.
void CFormsForm::drawFrame(std::uint8_t alpha) {
  const int tw = BlobWidth(frame_[1]);
  const int rx = outer_.x + outer_.width - tw;
  const int by = outer_.y + outer_.height - BlobHeight(frame_[4]);
  AppDrawBlob(frame_[0], outer_.x, outer_.y, alpha);
  AppDrawBlob(frame_[6], outer_.x, I16(by), alpha);
  // A step of 0 would never reach `rx`. The last tile may run past it, and the right corners are
  // then drawn over that part: with tiles 8 wide from x 8 and `rx` 92, the last starts at 88 and
  // ends at 96.
  if (tw > 0) {
    for (int x = outer_.x + BlobWidth(frame_[0]); x < rx; x += tw) {
      AppDrawBlob(frame_[1], I16(x), outer_.y, alpha);
      AppDrawBlob(frame_[5], I16(x), I16(by), alpha);
    }
  }
  AppDrawBlob(frame_[2], I16(rx), outer_.y, alpha);
  AppDrawBlob(frame_[4], I16(rx), I16(by), alpha);
  const int rh = BlobHeight(frame_[3]);
  const int ex = outer_.x + outer_.width - BlobWidth(frame_[3]);
  const int ey = outer_.y + outer_.height - BlobHeight(frame_[5]);
  if (rh > 0) {
    for (int y = outer_.y + BlobHeight(frame_[0]); y < ey; y += rh) {
      AppDrawBlob(frame_[7], outer_.x, I16(y), alpha);
      AppDrawBlob(frame_[3], I16(ex), I16(y), alpha);
    }
  }
}

void CFormsForm::drawTitle(std::uint8_t t) {
  if (titleBar_[0] != 0xFFFF) {
    // The subtraction is done in int, so it can go below 0 and be clamped instead of wrapping: 50
    // - 80 gives alpha 0.
    const std::uint8_t alpha = ClampAlpha(titleBarAlpha_ - t);
    const int lw = BlobWidth(titleBar_[0]), mw = BlobWidth(titleBar_[1]), rw = BlobWidth(titleBar_[2]);
    const int right = title_.x + title_.width - rw;
    AppDrawBlob(titleBar_[0], title_.x, title_.y, alpha);
    if (mw > 0) {
      for (int x = title_.x + lw; x < right; x += mw) AppDrawBlob(titleBar_[1], I16(x), title_.y, alpha);
    }
    AppDrawBlob(titleBar_[2], I16(right), title_.y, alpha);
  }
  // Half the spare height goes above the line: a title at y 10, 20 high, with a line height of 12
  // puts the text at y 14.
  ZQDrawGlyphText(titleText_, title_.x, I16(title_.y + (title_.height - AppGetFontLineHeight(titleFont_)) / 2),
                  title_.width, ZQALIGN_CENTRE, titleFont_, ClampAlpha(titleAlpha_ - t));
}
