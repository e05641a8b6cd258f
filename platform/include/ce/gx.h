// The game input library: a program that has taken the hardware buttons for
// itself gives them back to the shell with GXCloseInput.
#pragma once

namespace ce {

// Nothing to give back on this device, where the buttons are always the
// program's; answers 1 (success). Tests can count the calls.
int GXCloseInput();

}  // namespace ce
