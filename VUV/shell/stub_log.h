// What the stand-ins share: their call log, the answers tests set, and the
// records they keep in place of the real services.
#pragma once

#include <string>

#include "stubs.h"
#include "vuv/app.h"

namespace vuv::stub::detail {

// Logs the call ("name" or "name(argument)") and answers what a test set
// for `name`, else 0.
ZQStatus Called(const std::string& name, const std::string& argument = {});

struct Store {
  ScreenGeometry geometry;
};
Store& Stored();

}  // namespace vuv::stub::detail
