// The input controls' stand-in.
#include "stub_log.h"

using vuv::stub::detail::Called;

ZQStatus ZQStartControls() { return vuv::status::kOk; }
ZQStatus ZQStopControls() { return vuv::status::kOk; }
// Only the freeze is logged; start and stop succeed without an entry.
ZQStatus ZQFreezeControls() { return Called("ZQFreezeControls"); }
