// A graphics layer on a fresh headless device, with a back buffer to draw
// into, the blob layer started with a small map and few slots, and the
// resources a test gives; it checks that every GDI object made was freed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ce/testing_resources.h"

namespace blobfixture {

constexpr int kMapSize = 16;
constexpr int kSlots = 3;
// The logical screen is 240 wide, so without a graphics mode set n comes
// from kBST 1024 + 2048 + n.
constexpr int kSetResourceBase = 3072;

ce::testing::ResourceEntry Kbst(int setId, std::vector<std::uint8_t> bytes);

class DrawingTest : public ::testing::Test {
 protected:
  void Start(std::vector<ce::testing::ResourceEntry> resources = {}, int width = 40, int height = 30);
  void TearDown() override;

  std::vector<std::uint16_t> Screen() const;
  void FillScreen(std::uint16_t colour);
  std::uint16_t* Pixels() const;

  int objectsAtStart_ = 0;
  bool started_ = false;
};

}  // namespace blobfixture
