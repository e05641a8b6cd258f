// The program's entry, defined by the engine: the device layer's main() sets
// the device up and calls it with the program's instance and command line.
#pragma once

#include "ce/types.h"

int WinMain(ce::HINSTANCE instance, ce::HINSTANCE previous, ce::LPWSTR commandLine, int showCommand);
