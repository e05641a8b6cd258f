// The settings database's stand-in: the engine's records are kept in memory,
// so that a later start in the same process reads what the stop wrote.
#include "engine.h"
#include "stub_log.h"

using vuv::stub::detail::Called;
using vuv::stub::detail::Stored;

ZQStatus ZQOpenSettings() { return Called("ZQOpenSettings"); }

ZQStatus ZQLoadEngineSettings() {
  vuv::stub::detail::Store& s = Stored();
  vuv::shell::State().runtime = s.savedRuntime.value_or(ZQEngineRuntime{});
  s.settings = s.savedSettings.value_or(ZQEngineSettings{});
  return Called("ZQLoadEngineSettings");
}

ZQStatus ZQSaveEngineSettings() {
  vuv::stub::detail::Store& s = Stored();
  s.savedRuntime = vuv::shell::State().runtime;
  s.savedSettings = s.settings;
  return Called("ZQSaveEngineSettings");
}

ZQStatus ZQCloseSettings() { return Called("ZQCloseSettings"); }
