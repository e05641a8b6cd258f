// The device screen: one RGB565 surface that the layer's windows, the task
// bar and later the GDI draw into, shown by the host.
#pragma once

#include <cstdint>
#include <vector>

#include "ce/types.h"
#include "profile.h"

namespace ce::detail {

void ResetScreen(const Profile& profile);
int ScreenWidth();
int ScreenHeight();
std::uint16_t* ScreenPixels();
// Fills a device-screen rectangle, clipped to the screen.
void FillScreen(const RECT& area, std::uint16_t colour);
void MarkScreenChanged(const RECT& area);
// Hands the screen to the host when anything changed since the last time.
void PresentScreen();
void DrawTaskBar();
// Full screen hides the task bar; its band is then the program's.
void ShowTaskBar(bool shown);
bool TaskBarShown();
RECT TaskBarArea();  // empty while hidden

}  // namespace ce::detail
