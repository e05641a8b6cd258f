// The game callbacks, doing nothing: the fuzz targets link engine code that
// refers to them, but run no game.
#include "vuv/app.h"

ZQStatus AppGetDescription(ZQAppDescription*) { return 0; }
ZQStatus AppOnFirstRun() { return 0; }
ZQStatus AppStartApplication() { return 0; }
ZQStatus AppStopApplication() { return 0; }
ZQStatus AppOnWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppAfterWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppOnActivate(std::uint8_t) { return 2; }
ZQStatus AppOnPaint() { return 0; }
ZQStatus AppOnTimer() { return 0; }
std::uint16_t AppGetErrorReportMode(ZQStatus) { return 0; }
ZQStatus AppOnKey(std::uint16_t) { return 2; }
ZQStatus MenuEvent(std::uint16_t) { return 0; }
ZQStatus AppOnPen(std::uint8_t, std::int16_t, std::int16_t) { return 2; }
