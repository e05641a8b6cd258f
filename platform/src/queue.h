// The message queue's internal face: what windows and the device start need.
#pragma once

#include "ce/user.h"

namespace ce::detail {

// Drops posted messages, timers and pending paints of a destroyed window.
void ForgetQueuedFor(HWND window);
void ForgetQueueState();

}  // namespace ce::detail
