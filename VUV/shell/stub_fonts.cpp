// The fonts' stand-in.
#include "stubs.h"

ZQStatus ZQStartFonts() { return vuv::status::kOk; }
ZQStatus ZQStopFonts() { return vuv::status::kOk; }
