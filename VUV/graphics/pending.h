// Stand-ins for what other work builds: the
// sound output's type and the resource-id list. Each does
// the least the screen surface and the graphics modes need, and tests can
// set what it answers.
#pragma once

#include <cstdint>
#include <vector>

#include "vuv/graphics/blob.h"
#include "vuv/graphics/plane.h"
#include "vuv/graphics/planes.h"
#include "vuv/status.h"

namespace vuv::graphics::pending {

// The sound output's type (ZQGetAudioDeviceType), unless a test says otherwise.
int AudioDeviceType();
void SetAudioDeviceType(int type);

// What the resource-id list maps (type, logical id) to under the current mode
// and language: 0 (nothing) unless a test maps it.
std::int16_t MappedResourceId(std::uint32_t typeTag, std::int16_t logicalId);
void MapResourceId(std::uint32_t typeTag, std::int16_t logicalId, std::int16_t resourceId);

// The plane table itself, until the screen tests make their planes with
// ZQCreatePlane.
std::vector<ZQPlane>& PlaneTable();

// Everything above as at the program's start.
void Reset();

}  // namespace vuv::graphics::pending
