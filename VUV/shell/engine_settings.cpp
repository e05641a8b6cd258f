// The live engine settings. Apart from the engine's records, so that code
// that only reads a setting (the UI language) needs no preference store.
#include "vuv/prefs.h"

ZQEngineSettings& vuv::EngineSettings() {
  static ZQEngineSettings settings;
  return settings;
}
