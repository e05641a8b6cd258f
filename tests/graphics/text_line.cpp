// A program that draws one line of text in two fonts on a white full
// screen (see text_line.h) and keeps showing it until the device closes it.
#include "text_line.h"
#include "vuv/graphics/fonts.h"
#include "vuv/graphics/screen.h"
#include "vuv/shell.h"

// The line is drawn once at start into a back buffer of 240 by 320, and the timer and paint
// callbacks then flush that buffer without drawing anything again.
ZQStatus AppGetDescription(ZQAppDescription* d) {
  d->windowClassStringId = 7421;
  d->windowTitleStringId = 7420;
  return 0;
}

ZQStatus AppOnFirstRun() { return 0; }

ZQStatus AppStartApplication() {
  ZQSetFullScreen(1);
  // A negative status ends the start here or at the next step, so nothing is drawn unless both the
  // logical screen and the back buffer were set up.
  if (ZQStatus s = ZQSetLogicalScreen(16, 240, 320); s < 0) return s;
  if (ZQStatus s = ZQCreateBackBuffer(240, 320); s < 0) return s;
  ZQFillPlane(0);
  for (int i = 0; i < 2; ++i) {
    const textline::Part& p = textline::kParts[i];
    // Part 0 gets font id 8 and part 1 font id 9, and each font is restored before the next one is
    // made.
    ZQCreateFont(static_cast<std::int16_t>(8 + i), u"Tahoma", p.height, p.bold, p.italic);
    ZQSetFont(static_cast<std::int16_t>(8 + i));
    ZQDrawText(p.text, p.x, p.y, 0, textline::kInkColour);
    ZQRestoreFont();
  }
  ZQSetFramePeriod(10);
  return 0;
}

ZQStatus AppOnTimer() { return ZQFlushScreen(nullptr); }
ZQStatus AppOnPaint() { return ZQFlushScreen(nullptr); }
ZQStatus AppStopApplication() { return 0; }
ZQStatus AppOnWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppAfterWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppOnActivate(std::uint8_t) { return 0; }
std::uint16_t AppGetErrorReportMode(ZQStatus) { return 2; }
ZQStatus AppOnKey(std::uint16_t) { return 2; }
ZQStatus MenuEvent(std::uint16_t) { return 0; }
ZQStatus AppOnPen(std::uint8_t, std::int16_t, std::int16_t) { return 2; }
