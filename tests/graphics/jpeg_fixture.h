// Encoding-4 fixtures made with libjpeg-turbo: a photograph-like picture,
// baseline JPEG with the standard tables at a quality and 4:2:0 sampling,
// turned into the engine's container (markers stripped, bytes unstuffed),
// and djpeg's fast-IDCT, box-upsampled decode of the same file as the
// reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jpegfixture {

struct Rgb {
  std::uint8_t r, g, b;
};

// Smooth gradients, soft blobs, hard edges and grain; the same for a seed.
std::vector<Rgb> PhotoLike(int width, int height, std::uint32_t seed);

// A JPEG file of the picture (quality 1..100 as libjpeg scales it).
std::vector<std::uint8_t> EncodeJpeg(const std::vector<Rgb>& pixels, int width, int height, int quality);

// The container for the JPEG file: {u16 width, u16 height, u16 quality} and
// the entropy-coded segment with stuffed 0xFF 0x00 pairs made plain. Empty
// when the file is not one baseline scan without restart markers.
std::vector<std::uint8_t> ToContainer(const std::vector<std::uint8_t>& jpegFile, int quality);

// The file decoded by `djpeg -dct fast -nosmooth` without SIMD, packed to
// RGB565; empty (with the reason in `error`) when djpeg cannot run.
std::vector<std::uint16_t> DjpegRgb565(const std::vector<std::uint8_t>& jpegFile, std::string* error);

std::uint16_t Pack565(Rgb c);

}  // namespace jpegfixture
