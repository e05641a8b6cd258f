// Pieces the control types share, beside the form's blob sizes: the
// drawing alpha, the strip of a left cap, middle tiles and a right cap, the
// stylus test and tap, the room a fitting text may take, the sending of a
// control's events and the decimal text of a number.
#pragma once

#include <cstdint>
#include <string>

#include "ce/user.h"
#include "form_internal.h"
#include "vuv/app.h"
#include "vuv/ui/controls.h"
#include "vuv/ui/events.h"

class CFormsForm;

namespace vuv::ui {

constexpr std::uint16_t kKeyEnter = ce::VK_RETURN;
constexpr std::uint16_t kKeyLeft = ce::VK_LEFT;
constexpr std::uint16_t kKeyUp = ce::VK_UP;
constexpr std::uint16_t kKeyRight = ce::VK_RIGHT;
constexpr std::uint16_t kKeyDown = ce::VK_DOWN;

// A control's own alpha dimmed by the form's opacity, kept within 0..255.
inline std::uint8_t DrawAlpha(int ownAlpha, int opacity) { return ClampAlpha(ownAlpha + opacity - 255); }

// The left cap at (x, y); with `withMiddle` also middle tiles from its right
// edge while they start before `rightX`, and the right cap at `rightX`. A
// middle tile of width 0 is left out rather than tiled forever.
void DrawTiles(const FormsTileBlobs& blobs, int x, int y, int rightX, bool withMiddle, std::uint8_t alpha);

// Edges included, as every control's stylus test.
inline bool PenInside(int px, int py, int x, int y, int w, int h) {
  return px >= x && px <= x + w && py >= y && py <= y + h;
}

// The stylus on a control that shows a press and acts on a tap, a touch and
// a lift inside it: `pressed` marks the press, leaving the control cancels
// it, and the control is redrawn whenever the mark changes. Handled inside.
template <class Act>
FormsResult HandleTap(CFormsControl& control, std::uint8_t& pressed, std::uint32_t state, std::int16_t x,
                      std::int16_t y, Act act) {
  ZQRect r;
  control.getRect(&r);
  if (!PenInside(x, y, r.x, r.y, r.width, r.height)) {
    if (pressed) {
      pressed = 0;
      control.invalidate();
    }
    return FORMS_NOT_HANDLED;
  }
  if (state == vuv::pen::kDown) {
    pressed = 1;
    control.invalidate();
  } else if (state == vuv::pen::kUp && pressed) {
    pressed = 0;
    control.invalidate();
    act();
  }
  return FORMS_HANDLED;
}

// The form's content width, and the height a fitting text may take below
// its top: the content height, or the logical screen's when the form has
// none yet or fits its height to its controls.
int ContentWidth(const CFormsForm* form);
int ContentHeightForText(const CFormsForm* form);

// The width a text placed at `point` may take up to the content edge: the
// point itself for alignment 2; for alignment 1 the distance to the nearer
// edge, twice when `centred` (the text is centred on the point); for any
// other alignment the rest of the content width.
int RoomToEdge(std::uint32_t alignment, int point, int contentWidth, bool centred);

// Sends the event to a control's or a menu's callback, when it has one, from
// its form with the form's content rectangle. The answer is not used.
void SendControlEvent(FormsCallback callback, CFormsForm* form, FormsEvent* event);

// The decimal digits of `value`, a minus sign first when it is negative.
std::u16string DecimalText(long value);

}  // namespace vuv::ui
