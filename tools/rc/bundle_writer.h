// Writing the resource bundle whose layout platform/src/bundle.h sets out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format.h"

namespace vuvrc {

// The bundle holding `resources` in the given order; each type and name pair
// must appear once. False, with the reason, when it would not fit the 32-bit
// offsets.
bool WriteBundle(const std::vector<Resource>& resources, std::vector<std::uint8_t>& out, std::string& error);

}  // namespace vuvrc
