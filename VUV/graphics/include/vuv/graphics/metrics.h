// Frame metrics: the time between the last two updates in centiseconds (10
// ms ticks) and in whole seconds. The game's timer callback updates them once
// per frame; forms, controls and menus step their animations by the tick
// delta, and play time counts the second delta.
//
// Until they are started or reset the stamps are 0, so the first update of
// a program that never starts them gives the time since the device started.
// The deltas stay small across the wrap of the millisecond counter.
#pragma once

#include <cstdint>

#include "vuv/status.h"

// Zeroes everything, then resets both metrics; 0.
ZQStatus CGLStartMetrics();
ZQStatus CGLStopMetrics();  // does nothing; 0
// Stamps now with a delta of 0; 0.
ZQStatus CGLResetMetrics();
ZQStatus CGLResetTicksMetrics();
ZQStatus CGLResetSecondsMetrics();
// The delta becomes the centiseconds (whole seconds) from the stamp to now,
// and now the stamp; 0.
ZQStatus CGLUpdateMetrics();
ZQStatus CGLUpdateTicksMetrics();
ZQStatus CGLUpdateSecondMetrics();
std::uint32_t CGLGetTicksDelta();
std::uint32_t CGLGetSecondsDelta();

namespace vuv::graphics {

// As at the program's start.
void ResetMetrics();

}  // namespace vuv::graphics
