// The sound device's stand-in.
#include "stub_log.h"

using vuv::stub::detail::Called;

ZQStatus ZQStartAudio() { return vuv::status::kOk; }
ZQStatus ZQStopAudio() { return vuv::status::kOk; }
// The argument is part of the entry, so ZQPauseAudio(0) and ZQPauseAudio(1) can be told apart.
ZQStatus ZQPauseAudio(std::uint8_t resume) { return Called("ZQPauseAudio", std::to_string(resume)); }
ZQStatus ZQUpdateAudio() { return Called("ZQUpdateAudio"); }
