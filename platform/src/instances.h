// Windows of other programs on the same device: published so that a second
// copy of a program can find the first and bring it to the front.
#pragma once

#include <string>

#include "ce/types.h"

namespace ce::detail {

// Starts listening for requests from other programs (on device start).
void StartInstanceListener();
void StopInstanceListener();
// Rewrites this program's entry in the device's list of top-level windows.
void PublishWindows();
// A top-level window of another running program, matched by class (without
// regard to case) and title; null when none.
HWND FindRemoteWindow(const std::u16string& className, const std::u16string& title);
bool IsRemoteWindow(HWND window);
bool RaiseRemoteWindow(HWND window);
// On the window's thread: acts on raise requests that arrived.
void ServiceRaiseRequests();

}  // namespace ce::detail
