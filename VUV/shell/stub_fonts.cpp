// The fonts' stand-in.
#include "stub_log.h"

using vuv::stub::detail::Called;

ZQStatus ZQStartFonts() { return Called("ZQStartFonts"); }
ZQStatus ZQStopFonts() { return Called("ZQStopFonts"); }
