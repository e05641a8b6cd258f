// Runs a test program headless in a process of its own and reads the screen
// it shows half a second in, through netpbm.
#pragma once

#include <optional>
#include <string>

#include "netpbm.h"

// The screenshot, or none when the program did not end with 0 or the PNG
// could not be read. `name` keeps the runs' scratch folders apart.
std::optional<netpbm::Image> HeadlessScreenshot(const std::string& program, const std::string& name);
