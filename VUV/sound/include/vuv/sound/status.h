// The engine's result: 0 for success, a negative value for an error that the
// caller passes up unchanged. Sound answers -1 (failure, not found), -5
// (resource missing) and -18 (unsupported format or facility).
#pragma once

#include <cstdint>

using ZQStatus = std::int16_t;
