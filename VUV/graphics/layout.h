// The layout's arithmetic, apart from the device: what the screen, the shell
// and the logical screen give, and the layout that follows. ZQLayoutScreen
// gathers the inputs from the device and stores the result.
#pragma once

#include <functional>

#include "ce/types.h"
#include "vuv/graphics/screen.h"

namespace vuv::graphics {

struct LayoutInputs {
  int screenWidth = 0;
  int screenHeight = 0;
  bool fullScreen = false;
  // The shell's input-panel answer, when it gave one.
  bool panelAnswered = false;
  ce::RECT visibleDesktop{};
  ce::RECT panel{};
};

// 0 in full screen; otherwise the menu bar's 26 pixels, 52 on screens taller
// than 320.
int MenuBarHeight(bool fullScreen, int screenHeight);

// The layout that follows from the inputs and the previous layout (its
// visible height, logical screen and border images carry over).
// `makeScaledBuffer` makes the scaled buffer when the picture is to be
// scaled; when it cannot, the picture is drawn 1:1.
ScreenLayout ComputeLayout(const LayoutInputs& in, const ScreenLayout& previous,
                           const std::function<bool(int width, int height)>& makeScaledBuffer);

}  // namespace vuv::graphics
