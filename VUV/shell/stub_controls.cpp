// The input controls' stand-in.
#include "stub_log.h"

using vuv::stub::detail::Called;

ZQStatus ZQStartControls() { return Called("ZQStartControls"); }
ZQStatus ZQStopControls() { return Called("ZQStopControls"); }
ZQStatus ZQFreezeControls() { return Called("ZQFreezeControls"); }
