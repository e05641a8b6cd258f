// Writing plane resources (kPLN, little-endian): a 20-byte header, then the
// body of the encoding.
//   indexed (2): up to 256 RGB565 colours and a compressed block of one
//                colour index per pixel, rows top to bottom;
//   raw:         width x height RGB565 pixels;
//   JPEG-style (4): the container as given.
// A transparent plane names one colour index (indexed) that the loader
// turns into transparent pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vuvplane {

constexpr int kMaxSide = 4096;

struct IndexedPlane {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> colours;  // 1..256 RGB565 colours
  std::vector<std::uint8_t> indices;   // width x height, each below the colour count
  std::optional<std::uint8_t> transparentIndex;
};

// The resource, or nothing with the reason in `error`: a side outside
// 1..kMaxSide (or an odd width, which the device's bitmaps would pad), a
// colour count outside 1..256, or an index outside the colour table.
std::optional<std::vector<std::uint8_t>> WriteIndexedPlane(const IndexedPlane& plane, std::string* error);

// A plane of RGB565 pixels: indexed when it has at most 256 colours, else
// raw. Transparent pixels (when given) become their own colour index.
std::optional<std::vector<std::uint8_t>> WritePlane(int width, int height, const std::vector<std::uint16_t>& pixels,
                                                    const std::vector<bool>* transparent, std::string* error);

std::optional<std::vector<std::uint8_t>> WriteRawPlane(int width, int height, const std::vector<std::uint16_t>& pixels,
                                                       std::string* error);

// An encoding-4 plane around a JPEG-style container of the same size.
std::vector<std::uint8_t> WriteJpegStylePlane(int width, int height, const std::vector<std::uint8_t>& container);

}  // namespace vuvplane
