// What the stand-ins share: their call log.
#pragma once

#include <string>

#include "stubs.h"
#include "vuv/app.h"

namespace vuv::stub::detail {

// Logs the call ("name" or "name(argument)") and answers 0.
ZQStatus Called(const std::string& name, const std::string& argument = {});

}  // namespace vuv::stub::detail
