// The drawing and metric hooks of the forms as Kabloomo answers them (font
// and menu metrics from the layout table), drawing straight to the back
// buffer, for the programs and tests that show Kabloomo's forms without its
// shell.
#pragma once

#include <cstdint>

#include "vuv/status.h"

namespace kabloomo::testing {

// The layout table of screen mode 67 or 68, for the game and the forms.
void UseLayoutOfMode(int mode);

// In form_graphics.cpp, for tests on the headless device with Kabloomo's bundle in use: the
// graphics layer in mode 67 or 68 as the game starts it, with the fonts and
// the forms' pieces loaded and the mode's layout table; 0 or the failing
// step's status. StopFormGraphics undoes it.
ZQStatus StartFormGraphics(int mode);
void StopFormGraphics();

}  // namespace kabloomo::testing
