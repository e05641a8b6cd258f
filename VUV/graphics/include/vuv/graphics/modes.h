// Graphics modes (a depth and a logical screen size that a game ships its
// pictures for) and the resource numbers of graphics resources: by mode,
// through the resource-id list and then the graphics-mode list (kGML), or,
// when no mode is set, by arithmetic on the depth and the logical width.
#pragma once

#include <cstdint>

#include "vuv/status.h"

// One candidate mode, supplied by the game in an array.
struct ZQModeDescriptor {
  std::int16_t modeId;  // never 99, which stands for none
  std::uint16_t depth;  // bits per pixel
  std::uint16_t width;  // the logical screen of the mode
  std::uint16_t height;
  // 0: any device; 0xFFFFFFFF: any device whose sound output type is 1 or 4;
  // otherwise the device id.
  std::uint32_t platformFilter;
  std::uint8_t unused[16];  // not read; zero
};
static_assert(sizeof(ZQModeDescriptor) == 28);

// Picks, among the candidates the device and the engine can draw, the one
// whose size fits the screen best; ties go to the candidate nearer the end.
// Outputs not wanted may be none; every output is 99 (none) unless set. 0
// with a mode chosen, -17 when no candidate passes. A mode id 99 never
// passes, and 99 or more candidates are refused with -17.
ZQStatus ZQChooseGraphicsMode(std::int16_t count, const ZQModeDescriptor* candidates, std::int16_t* modeId,
                              std::int16_t* index, std::int16_t* firstPassing, std::int16_t* firstUsable);
ZQStatus ZQSetGraphicsMode(std::int16_t modeId);  // 0
// 1 when the engine draws at `depth` (16 bits only), else 0.
int ZQApplicationSupportsMode(std::uint16_t depth, std::int16_t width, std::int16_t height);
int ZQApplicationSupportsMode(std::uint16_t depth);
// 1 when the graphics-mode list (kGML 0, else kGML 1) has a record of the mode.
int ZQModeInList(std::int16_t modeId);
// The resource number of (mode, type, logical id): the resource-id list's
// when above 0, else the first matching kGML 0 record's; -1 for none.
std::int16_t ZQGetModeResourceId(std::int16_t modeId, std::uint32_t typeTag, std::int16_t logicalId);
// Without a mode: depth base + width base + logical id, as a signed 16-bit
// value; -1 for a depth or width without a base. Logical id 2 at 16 bits and
// width 240 is 3074.
std::int16_t ZQComputeResourceId(std::int16_t logicalId, std::uint16_t depth, std::int16_t width);
int ZQDepthResourceBase(std::uint16_t depth);  // 2: 256, 8: 768, 16: 1024; else -1
int ZQSizeResourceBase(std::int16_t width);    // 160: 0, 176 or 240: 2048, 320, 448 or 450: 4096; else -1

namespace vuv::graphics {

// A resource type's four characters, the first in the most significant byte.
constexpr std::uint32_t TypeTag(const char (&name)[5]) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

// The current graphics mode; -1 (none) from the graphics start until the game
// sets one.
std::int16_t CurrentGraphicsMode();

// How blob sets and planes find their resources: through the current mode
// when one is set, else by arithmetic on the screen depth and the logical
// width. -1 for none.
std::int16_t GraphicsResourceId(std::uint32_t typeTag, std::int16_t logicalId);

}  // namespace vuv::graphics
