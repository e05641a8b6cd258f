// The screen surface's and the graphics modes' stand-ins: the layout is the
// geometry a test sets; no mode is usable.
#include "stub_log.h"

using vuv::stub::detail::Called;
using vuv::stub::detail::Stored;

ZQStatus ZQStartGraphicsLayer() { return Called("ZQStartGraphicsLayer"); }
ZQStatus ZQStopGraphicsLayer() { return Called("ZQStopGraphicsLayer"); }
ZQStatus ZQLayoutScreen(std::uint8_t onlyIfUnset) { return Called("ZQLayoutScreen", std::to_string(onlyIfUnset)); }
ZQStatus ZQDrawBorders() { return Called("ZQDrawBorders"); }
// Logs whether a context was given, not its handle value, which a test could not predict.
ZQStatus ZQSetPaintDC(ce::HDC dc) { return Called("ZQSetPaintDC", dc ? "dc" : "none"); }

std::int16_t ZQGetScreenHeight() {
  Called("ZQGetScreenHeight");
  // The height comes from the stored geometry, so it has to be set there before the call.
  return Stored().geometry.logicalHeight;
}

ZQStatus ZQDeleteScaledBuffer() { return Called("ZQDeleteScaledBuffer"); }

ZQStatus ZQChooseGraphicsMode(std::int16_t, const ZQModeDescriptor*, std::int16_t* modeId, std::int16_t* index,
                              std::int16_t* firstPassing, std::int16_t* firstUsable) {
  for (std::int16_t* out : {modeId, index, firstPassing, firstUsable}) {
    // Each output pointer may be null. Those given are set to 99 even though the call reports
    // failure.
    if (out) *out = 99;
  }
  // The 0 that Called answers is dropped in favour of the failure status below.
  Called("ZQChooseGraphicsMode");
  return vuv::status::kNoScreenMode;
}
