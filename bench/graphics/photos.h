// Photographs for the graphics benchmarks: a few wallpapers of the Debian
// package that the test set-up installs, scaled to 240 x 320, and made into
// the engine's formats with the project's own writers: a 256-colour plane,
// a blob set of pieces cut from it, and a JPEG-style container.
#pragma once

#include <string>
#include <vector>

#include "jpeg_fixture.h"
#include "pack.h"
#include "plane_writer.h"

namespace photos {

constexpr int kWidth = 240, kHeight = 320;

struct Photo {
  std::string name;
  std::vector<jpegfixture::Rgb> pixels;  // kWidth x kHeight
};

// The photographs found, always in the same order; empty when the package
// is not installed (the benchmarks that need them then say so and skip).
const std::vector<Photo>& Photos();
// The photograph at `index`, or nullptr.
const Photo* PhotoAt(std::size_t index);

std::vector<std::uint16_t> Rgb565(const Photo& photo);

// Its pixels brought to 256 colours by median cut, one index per pixel.
vuvplane::IndexedPlane Indexed(const Photo& photo);

// `count` pieces of 16 to 64 pixels a side cut from it, ids 1 up: whole
// rectangles, ellipses, diamonds and ragged blobs, all fully opaque inside.
// The same for a seed.
std::vector<vuvpack::Sprite> Pieces(const Photo& photo, int count, unsigned seed);

}  // namespace photos
