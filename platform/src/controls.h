// The controls that dialogs hold: static texts (and the boxes' icons), push
// buttons, check boxes, radio buttons, edit fields and sliders. Each is a
// child window of a class the layer registers; dialogs paint them together
// with themselves.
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

// Sliders (trackbar.cpp): registered with the other classes; PaintSlider
// answers false for a window that is not one.
void RegisterSliderClass();
bool PaintSlider(HWND control);
void ForgetSliders();

// Script input, posted to a control so that it acts in turn with the other
// messages: a button is clicked (unless disabled); a slider (wParam the
// position) is dragged there, with the notifications of a drag.
constexpr UINT kScriptPress = WM_USER + 0x3F00;
constexpr UINT kScriptSlide = WM_USER + 0x3F01;

// The headless script's "press" and "slide": the control `id` of the active
// window. A press of an id that no control has is a command to the window,
// as its menu bar or done button would send. A missing control or a slide
// of something that is not a slider is said on stderr and ignored.
void ScriptControl(int id, bool slide, int position);

}  // namespace ce::detail
