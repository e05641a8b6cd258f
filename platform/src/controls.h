// The controls that dialogs hold: static texts (and the boxes' icons), push
// buttons, check boxes and edit fields. Each is a child window of a class the
// layer registers; dialogs paint them together with themselves.
#pragma once

#include "ce/user.h"
#include "chrome_state.h"

namespace ce::detail {

// A static whose style is SS_ICON shows the icon named by its text's first
// character: '?' question, '!' exclamation, 'x' stop, 'i' information.
constexpr DWORD SS_ICON = 0x0003;

// Registers the control classes when the device does not have them yet.
void RegisterControlClasses();

// Paints one control (its visible parts) as it now is.
void PaintControl(HWND control);

// Whether the control takes the focus from Tab and the arrows.
bool TakesFocus(HWND control);
bool IsPushButton(HWND control);

}  // namespace ce::detail
