// The pixel arithmetic and fills written per pixel, straight from their
// definitions, for the tests to hold the engine's fast forms against.
#pragma once

#include <cstdint>
#include <vector>

namespace pixelreference {

std::uint16_t Pack(int red, int green, int blue);
// d + floor((s - d) x alpha / 256) per channel.
std::uint16_t ReferenceBlend(std::uint16_t d, std::uint16_t s, int alpha);
// min(d + s x alpha / 256, maximum) per channel.
std::uint16_t ReferenceAdd(std::uint16_t d, std::uint16_t s, int alpha);
// A pixel put down as the fills and the blitter do: added, replaced at
// alpha 256 and above, or blended.
std::uint16_t Put(std::uint16_t d, std::uint16_t s, std::uint16_t flags, int alpha);

// A gradient (a fill when top = bottom) over x1..x2-1, y1..y2-1 of a
// width x height screen, the part outside left out.
void Gradient(std::vector<std::uint16_t>& screen, int width, int height, int x1, int y1, int x2, int y2,
              std::uint16_t top, std::uint16_t bottom, std::uint16_t flags, int alpha);

}  // namespace pixelreference
