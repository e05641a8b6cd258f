// Which parts of the device screen a window shows, and repainting what a
// window leaves uncovered. Device-screen coordinates throughout.
#pragma once

#include <vector>

#include "ce/types.h"

namespace ce::detail {

using RectList = std::vector<RECT>;

RECT IntersectRects(const RECT& a, const RECT& b);
// `from` less `hole`, as rectangles that do not overlap.
RectList SubtractRect(const RectList& from, const RECT& hole);

// The parts of `window` on the screen: inside its ancestors, not under a
// visible top-level window in front of its own, nor under the task bar.
// Empty when it or an ancestor is hidden.
RectList VisibleRects(HWND window);

// Fills a window's visible parts (the class background on erase).
void FillVisible(HWND window, std::uint16_t colour);

// After a window was hidden, destroyed or moved off `area`: the bare desktop
// there is cleared, the task bar redrawn, and every visible window that
// meets the area is invalidated (with erase) so that it paints it again.
void UncoverArea(const RECT& area);

}  // namespace ce::detail
