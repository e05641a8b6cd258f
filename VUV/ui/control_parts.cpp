/*
 * Draws strips of caps and tiles, works out how much room a text may take, fills in and sends
 * control events, turns numbers into text and draws wrapped text line by line. The free functions
 * keep no state between calls; LineBuffer does, holding one line at a time. A control such as the
 * web link allocates it during layout and later calls drawLines(), which copies each fitted line
 * there to give it a terminator before drawing it.
 */
#include "control_parts.h"

#include <algorithm>
#include <new>

#include "vuv/graphics/blob.h"
#include "vuv/graphics/screen.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/text.h"

namespace vuv::ui {

void DrawTiles(const FormsTileBlobs& blobs, int x, int y, int rightX, bool withMiddle, std::uint8_t alpha) {
  if (blobs.left == FORMS_NO_BLOB) return;
  auto y16 = static_cast<std::int16_t>(y);
  AppDrawBlob(blobs.left, static_cast<std::int16_t>(x), y16, alpha);
  if (!withMiddle) return;
  if (int step = BlobWidth(blobs.middle); step > 0) {
    for (int tile = x + BlobWidth(blobs.left); tile < rightX; tile += step) {
      AppDrawBlob(blobs.middle, static_cast<std::int16_t>(tile), y16, alpha);
    }
  }
  // Sent after the tiles: with x 10, a left cap 4 wide, step 5 and rightX 26 they start at 14, 19
  // and 24, and the last runs on to 29, past the right cap's left edge.
  AppDrawBlob(blobs.right, static_cast<std::int16_t>(rightX), y16, alpha);
}

int ContentWidth(const CFormsForm* form) { return form ? form->contentRect().width : 0; }

int ContentHeightForText(const CFormsForm* form) {
  int height = form ? form->contentRect().height : 0;
  return height == 0 || !form || form->fitHeight() ? ZQGetScreenHeight() : height;
}

int RoomToEdge(std::uint32_t alignment, int point, int contentWidth, bool centred) {
  if (alignment == 2) return point;
  if (alignment == 1) {
    // In a content width of 200 a point at 150 has 50 to the nearer edge, or 100 when centred.
    int nearer = point < contentWidth / 2 ? point : contentWidth - point;
    return centred ? 2 * nearer : nearer;
  }
  return contentWidth - point;
}

void SendControlEvent(FormsCallback callback, CFormsForm* form, FormsEvent* event) {
  if (!callback) return;
  event->form = form;
  if (form) {
    const ZQRect& content = form->contentRect();
    event->x = content.x;
    event->y = content.y;
    event->w = content.width;
    event->h = content.height;
  }
  callback(event);
}

std::u16string DecimalText(long value) {
  // Negated in unsigned arithmetic, since the lowest long has no positive counterpart.
  unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits.insert(digits.begin(), u'-');
  return digits;
}

// The capacity counts the terminator and must be at least 1, as drawLines() takes one off it. On
// failure the buffer is absent and drawLines() draws nothing.
bool LineBuffer::allocate(std::size_t capacity) {
  data_.reset(new (std::nothrow) char16_t[capacity]);
  capacity_ = data_ ? capacity : 0;
  return present();
}

void LineBuffer::release() {
  data_.reset();
  capacity_ = 0;
}

void LineBuffer::drawLines(const char16_t* text, int x, int lineY, int bottom, int boxWidth, int wrapWidth,
                           std::uint32_t alignment, std::uint16_t font, std::uint8_t alpha) {
  // Without a font the glyph ids would wrap round to blob 0: no text.
  if (!data_ || !text || font == ZQFONT_NONE) return;
  int lineHeight = AppGetFontLineHeight(font);
  const char16_t* rest = text;
  for (;;) {
    int n = ZQFitChars(rest, 0, static_cast<std::int16_t>(wrapWidth), font, 0);
    if (n < 1) return;
    std::size_t copied = std::min(static_cast<std::size_t>(n), capacity_ - 1);
    std::copy_n(rest, copied, data_.get());
    data_[copied] = 0;
    ZQDrawGlyphText(data_.get(), static_cast<std::int16_t>(x), static_cast<std::int16_t>(lineY),
                    static_cast<std::int16_t>(boxWidth), alignment, font, alpha);
    lineY += lineHeight;
    // Advances by the full n even when the copy was cut to the buffer, so the next line starts
    // where the fitting stopped.
    rest += n;
    if (lineY > bottom) return;
    if (*rest == u' ' || *rest == u'\n') ++rest;
  }
}

}  // namespace vuv::ui
