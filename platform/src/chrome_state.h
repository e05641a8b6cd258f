// The shell's state across its files: reset with the device screen, and the
// few facts the bars, boxes and the input panel share.
#pragma once

#include "ce/types.h"

namespace ce::detail {

// Clears the shell's state: full screen, input panel, menu bars, controls and
// the message boxes seen (the device is starting again).
void ForgetChromeState();
void ForgetMenuBars();
void ForgetControls();
void ForgetMessageBoxes();

// The input panel and its button on the menu bars.
bool InputPanelUp();
void SetInputPanel(bool up);
bool InputPanelButtonShown();
RECT InputPanelArea();  // empty while the panel is down

// The work area less the visible menu bars and the input panel.
RECT VisibleDesktop();

}  // namespace ce::detail
