// vuvrc: the resource compiler the build runs for every program.
#include <cstdio>

#include "rc.h"

int main(int argc, char** argv) {
  std::string diagnostics;
  int status = vuvrc::RunCommandLine({argv + 1, argv + argc}, diagnostics);
  std::fputs(diagnostics.c_str(), stderr);
  return status;
}
