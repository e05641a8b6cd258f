// The device as a whole: starting it on a host, and the little state that
// belongs to no single service.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host.h"
#include "profile.h"

namespace ce::detail {

// Clears every service's state, installs the host and the profile, writes the
// owner's name and installs the program on its first start.
void StartDevice(const Profile& profile, std::unique_ptr<host::Host> host);

// Shows the last screen and withdraws the program from the device's list of
// running windows.
void StopDevice();

// The thread that runs the device's windows (the one that started it).
bool IsWindowThread();

// Debug output kept for tests (and echoed to stderr when VUV_DEBUG is set).
void AppendDebugLine(const std::string& line);
std::vector<std::string> DebugLines();

}  // namespace ce::detail
