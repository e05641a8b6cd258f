// The graphics layer started on a fresh headless device without a program: a
// back buffer to draw into, a small blob map, few blob-set slots and a small
// plane table, the resources a test gives, and a check at the end that every
// GDI object made was freed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ce/testing_resources.h"

namespace layerfixture {

constexpr int kBlobMapSize = 16;
constexpr int kBlobSetSlots = 3;
constexpr int kPlaneCount = 8;

class LayerTest : public ::testing::Test {
 protected:
  void Start(std::vector<ce::testing::ResourceEntry> resources = {}, int width = 40, int height = 30);
  void TearDown() override;

  // The drawing plane's pixels.
  std::uint16_t* Pixels() const;
  std::vector<std::uint16_t> Screen() const;
  void FillScreen(std::uint16_t colour);

  int objectsAtStart_ = 0;
  bool started_ = false;
};

}  // namespace layerfixture
