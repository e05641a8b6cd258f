// What the UI's demo programs answer alike: their description (window class
// and title strings, blob map), nothing to do on a first run, on activation,
// after a window message or for a menu command, and start-up errors shown
// as alerts.
#include "vuv/app.h"

ZQStatus AppGetDescription(ZQAppDescription* d) {
  d->windowClassStringId = 7421;
  d->windowTitleStringId = 7420;
  d->blobMapSize = 2048;
  return 0;
}

ZQStatus AppOnFirstRun() { return 0; }
ZQStatus AppAfterWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppOnActivate(std::uint8_t) { return 0; }
std::uint16_t AppGetErrorReportMode(ZQStatus) { return 2; }
ZQStatus MenuEvent(std::uint16_t) { return 0; }
