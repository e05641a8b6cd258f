// Blob tests: the graphics layer of layer_fixture.h, and blob sets as
// resources.
#pragma once

#include <cstdint>
#include <vector>

#include "ce/testing_resources.h"
#include "layer_fixture.h"

namespace blobfixture {

constexpr int kMapSize = layerfixture::kBlobMapSize;
constexpr int kSlots = layerfixture::kBlobSetSlots;
// The logical screen is 240 wide, so without a graphics mode set n comes
// from kBST 1024 + 2048 + n.
constexpr int kSetResourceBase = 3072;

ce::testing::ResourceEntry Kbst(int setId, std::vector<std::uint8_t> bytes);

class DrawingTest : public layerfixture::LayerTest {};

}  // namespace blobfixture
