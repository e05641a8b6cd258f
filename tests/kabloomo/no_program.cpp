// The engine's calls into a game, answered with nothing: these tests run the
// play field without a program around it.
#include "vuv/app.h"

ZQStatus AppGetDescription(ZQAppDescription*) { return 0; }
ZQStatus AppOnFirstRun() { return 0; }
ZQStatus AppStartApplication() { return 0; }
ZQStatus AppStopApplication() { return 0; }
ZQStatus AppOnWindowMessage(ZQWindowMessage*) { return 0; }
ZQStatus AppAfterWindowMessage(ZQWindowMessage*) { return 0; }
ZQStatus AppOnActivate(std::uint8_t) { return 0; }
ZQStatus AppOnPaint() { return 0; }
ZQStatus AppOnTimer() { return 0; }
std::uint16_t AppGetErrorReportMode(ZQStatus) { return 0; }
ZQStatus AppOnKey(std::uint16_t) { return 0; }
ZQStatus MenuEvent(std::uint16_t) { return 0; }
ZQStatus AppOnPen(std::uint8_t, std::int16_t, std::int16_t) { return 0; }
