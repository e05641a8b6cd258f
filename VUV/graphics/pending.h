// Stand-ins for what other work builds: the blob layer's start and stop, the
// plane table, the sound output's type and the resource-id list. Each does
// the least the screen surface and the graphics modes need, and tests can
// set what it answers.
#pragma once

#include <cstdint>
#include <vector>

#include "vuv/graphics/plane.h"
#include "vuv/status.h"

// The blob layer: nothing to start or stop yet; 0.
ZQStatus ZQStartGraphicsBlob();
ZQStatus ZQStopGraphicsBlob();

// The plane table: the description's plane count of empty records (32 when
// it says 0). A plane id names index id (less 2000 from 2000 up, without the
// bit 0x4000); the record, or none outside the table or when it is not
// active (unless asked for inactive ones too).
ZQStatus ZQAllocPlaneTable();
ZQStatus ZQFreePlaneTable();
ZQPlane* ZQGetPlane(std::int16_t planeId, std::uint8_t evenIfInactive);

namespace vuv::graphics::pending {

// The sound output's type: 3 (wave-out) unless a test says otherwise.
int AudioDeviceType();
void SetAudioDeviceType(int type);

// What the resource-id list maps (type, logical id) to under the current mode
// and language: 0 (nothing) unless a test maps it.
std::int16_t MappedResourceId(std::uint32_t typeTag, std::int16_t logicalId);
void MapResourceId(std::uint32_t typeTag, std::int16_t logicalId, std::int16_t resourceId);

std::vector<ZQPlane>& PlaneTable();

// Everything above as at the program's start.
void Reset();

}  // namespace vuv::graphics::pending
