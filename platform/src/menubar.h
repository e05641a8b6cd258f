// Menu bars' internal face, for dialogs and the full-screen switch.
#pragma once

#include <vector>

#include "ce/user.h"
#include "menubar_resource.h"

namespace ce::detail {

// The command of soft key `index` (0 or 1): the button at that place on the
// visible menu bar of `parent`; false when there is none.
bool SoftKeyCommand(HWND parent, int index, WORD* command);

bool AnyMenuBarShown();
// Full screen hides the bars; leaving it shows again those it hid.
void HideMenuBarsForFullScreen(bool hide);
void RepaintMenuBars();

// Shows a pop-up menu above `anchor` (device-screen coordinates) and runs it
// until an item is chosen (its command) or the menu is dismissed (0).
WORD TrackPopup(const std::vector<menubar::Entry>& entries, const RECT& anchor);

}  // namespace ce::detail
