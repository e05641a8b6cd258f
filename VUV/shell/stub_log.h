// What the stand-ins share: their call log, the answers tests set, and the
// records they keep in place of the real services.
#pragma once

#include <optional>
#include <string>

#include "stubs.h"
#include "vuv/app.h"

namespace vuv::stub::detail {

// Logs the call ("name" or "name(argument)") and answers what a test set
// for `name`, else 0.
ZQStatus Called(const std::string& name, const std::string& argument = {});

struct Store {
  ScreenGeometry geometry;
  ZQEngineSettings settings;
  // What ZQSaveEngineSettings wrote: the next start in this process reads it.
  std::optional<ZQEngineRuntime> savedRuntime;
  std::optional<ZQEngineSettings> savedSettings;
};
Store& Stored();

}  // namespace vuv::stub::detail
