// Accelerator tables' internal face.
#pragma once

#include <cstddef>
#include <vector>

#include "ce/user.h"

namespace ce::detail {

// Reads the resource layout: 8-byte little-endian entries {flags, key,
// command, 0}, the last one flagged 0x80. A trailing partial entry is ignored.
std::vector<ACCEL> ParseAccelerators(const BYTE* data, std::size_t size);
void ForgetAccelerators();

}  // namespace ce::detail
