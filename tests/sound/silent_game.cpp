// The game callbacks the engine calls by name, for tests that run parts of
// the engine without a game: each does nothing.
#include "vuv/app.h"

ZQStatus AppGetDescription(ZQAppDescription*) { return 0; }
ZQStatus AppOnFirstRun() { return 0; }
ZQStatus AppStartApplication() { return 0; }
ZQStatus AppStopApplication() { return 0; }
ZQStatus AppOnWindowMessage(ZQWindowMessage*) { return vuv::kNotHandled; }
ZQStatus AppAfterWindowMessage(ZQWindowMessage*) { return 0; }
ZQStatus AppOnActivate(std::uint8_t) { return 0; }
ZQStatus AppOnPaint() { return 0; }
ZQStatus AppOnTimer() { return 0; }
std::uint16_t AppGetErrorReportMode(ZQStatus) { return 0; }
ZQStatus AppOnKey(std::uint16_t) { return 0; }
ZQStatus MenuEvent(std::uint16_t) { return 0; }
ZQStatus AppOnPen(std::uint8_t, std::int16_t, std::int16_t) { return 0; }
