// Stand-in for the shell's play values, its controls object and its state
// requests: the values live here, the controls come from the stand-ins'
// controls, and a request is recorded.
#include "calls.h"
#include "stand_in_log.h"

namespace kabloomo {

ShellPlayValues& ShellPlay() {
  static ShellPlayValues values{};
  return values;
}

ZQControlsBase* GameControls() { return stand_in::Control().controls; }

void AppRequestNewState(std::uint16_t state, bool force) {
  stand_in::Record("AppRequestNewState", {state, force ? 1 : 0});
}

}  // namespace kabloomo
