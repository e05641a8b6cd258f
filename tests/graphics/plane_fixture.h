// A graphics layer started on a fresh headless device without a program:
// a back buffer to draw into, the resources a test gives, and a check that
// everything made was freed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ce/testing_resources.h"
#include "vuv/graphics/plane.h"

namespace planefixture {

constexpr int kPlaneCount = 8;
// The logical screen is 240 wide, so without a graphics mode plane n comes
// from kPLN 1024 + 2048 + n.
constexpr int kPlaneResourceBase = 3072;

ce::testing::ResourceEntry Pln(int id, std::vector<std::uint8_t> bytes);
ce::testing::ResourceEntry Bitmap(int id, std::vector<std::uint8_t> bytes);

// A 24-bit DIB of RGB565 pixels (each widened to 8 bits per channel), and a
// 1-bit DIB with a black-and-white colour table (true = white).
std::vector<std::uint8_t> Dib24(int width, int height, const std::vector<std::uint16_t>& pixels);
std::vector<std::uint8_t> Dib1(int width, int height, const std::vector<bool>& white);

class PlaneTest : public ::testing::Test {
 protected:
  // Starts the device and the layer with these resources and a back buffer
  // of the size.
  void Start(std::vector<ce::testing::ResourceEntry> resources, int width = 40, int height = 30);
  void TearDown() override;

  // The drawing plane's pixels.
  std::vector<std::uint16_t> Screen() const;
  void FillScreen(std::uint16_t colour);

  int objectsAtStart_ = 0;
  bool started_ = false;
};

}  // namespace planefixture
