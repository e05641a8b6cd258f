// A program that shows the 256 colour ids full screen, one cell each, 16 to
// a row, ids left to right and top to bottom, until the device closes it.
#include "vuv/graphics/screen.h"
#include "vuv/shell.h"

namespace {

constexpr int kColumns = 16;
constexpr int kCellWidth = 15;
constexpr int kCellHeight = 20;

}  // namespace

ZQStatus AppGetDescription(ZQAppDescription* d) {
  d->windowClassStringId = 7421;
  d->windowTitleStringId = 7420;
  return 0;
}

ZQStatus AppOnFirstRun() { return 0; }

ZQStatus AppStartApplication() {
  ZQSetFullScreen(1);
  if (ZQStatus s = ZQSetLogicalScreen(16, kColumns * kCellWidth, 256 / kColumns * kCellHeight); s < 0) return s;
  if (ZQStatus s = ZQCreateBackBuffer(kColumns * kCellWidth, 256 / kColumns * kCellHeight); s < 0) return s;
  for (int id = 0; id < 256; ++id) {
    ZQRect cell{static_cast<std::int16_t>(id % kColumns * kCellWidth),
                static_cast<std::int16_t>(id / kColumns * kCellHeight), kCellWidth, kCellHeight};
    ZQFillRect(static_cast<std::uint8_t>(id), &cell);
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
