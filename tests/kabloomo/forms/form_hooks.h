// The drawing and metric hooks of the forms as Kabloomo answers them (font
// and menu metrics from the layout table), drawing straight to the back
// buffer, for the programs and tests that show Kabloomo's forms without its
// shell.
#pragma once

#include <cstdint>

namespace kabloomo::testing {

// The layout table of screen mode 67 or 68, for the game and the forms.
void UseLayoutOfMode(int mode);

}  // namespace kabloomo::testing
