// Plane tests: the graphics layer of layer_fixture.h, and plane and BITMAP
// resources with the DIBs they hold.
#pragma once

#include <cstdint>
#include <vector>

#include "ce/testing_resources.h"
#include "layer_fixture.h"
#include "vuv/graphics/plane.h"

namespace planefixture {

constexpr int kPlaneCount = layerfixture::kPlaneCount;
// The logical screen is 240 wide, so without a graphics mode plane n comes
// from kPLN 1024 + 2048 + n.
constexpr int kPlaneResourceBase = 3072;

// Little-endian, as DIBs and BMP files store their fields.
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v);

ce::testing::ResourceEntry Pln(int id, std::vector<std::uint8_t> bytes);
ce::testing::ResourceEntry Bitmap(int id, std::vector<std::uint8_t> bytes);

// A 24-bit DIB of RGB565 pixels (each widened to 8 bits per channel); a
// bottom-up DIB of `bits` (1, 4 or 8) with a colour table of 0xRRGGBB; a
// 1-bit DIB with a black-and-white colour table (true = white).
std::vector<std::uint8_t> Dib24(int width, int height, const std::vector<std::uint16_t>& pixels);
std::vector<std::uint8_t> IndexedDib(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                                     const std::vector<int>& indices);
std::vector<std::uint8_t> Dib1(int width, int height, const std::vector<bool>& white);

class PlaneTest : public layerfixture::LayerTest {};

}  // namespace planefixture
