// A benchmark's program: full screen on a fresh headless device, it runs a
// function in its first frame, once the window shows, and quits.
#pragma once

#include <functional>
#include <string>

void RunFullScreen(const std::string& screen, const std::string& program, std::function<void()> frame);
