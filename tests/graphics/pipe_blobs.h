// Blob sets made in code for the pipe's tests and the frame benchmark: each
// blob is a picture of colour indices (-1 transparent), written as an
// uncompressed kBST with span lists.
#pragma once

#include <cstdint>
#include <vector>

namespace pipeblobs {

struct Picture {
  std::int16_t id;  // the blob map index
  int width, height;
  std::vector<int> pixels;  // colour indices row by row; -1 transparent
};

inline void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Runs alternate transparent and opaque from the first row on, carrying the
// alternation across rows; a run that would pass 255 is split by an empty
// run of the other kind.
inline std::vector<std::uint8_t> SpanList(const Picture& p) {
  std::vector<std::uint8_t> spans;
  bool opaque = false;
  for (int y = 0; y < p.height; ++y) {
    int x = 0;
    while (x < p.width) {
      bool here = p.pixels[static_cast<std::size_t>(y * p.width + x)] >= 0;
      if (here != opaque) {
        spans.push_back(0);
        opaque = !opaque;
      }
      int run = 0;
      while (x < p.width && run < 255 && (p.pixels[static_cast<std::size_t>(y * p.width + x)] >= 0) == opaque)
        ++x, ++run;
      spans.push_back(static_cast<std::uint8_t>(run));
      opaque = !opaque;
    }
  }
  spans.push_back(0);  // the end marker
  return spans;
}

inline std::vector<std::uint8_t> BlobSet(const std::vector<std::uint16_t>& colours, const std::vector<Picture>& blobs) {
  std::vector<std::uint8_t> data, records;
  for (const Picture& p : blobs) {
    std::vector<std::uint8_t> spans = SpanList(p);
    std::uint32_t opaque = 0;
    for (int c : p.pixels) opaque += c >= 0 ? 1 : 0;
    PutLE(records, static_cast<std::uint16_t>(p.id), 2);
    PutLE(records, static_cast<std::uint32_t>(p.width), 2);
    PutLE(records, static_cast<std::uint32_t>(p.height), 2);
    records.push_back(1);
    records.push_back(0);
    PutLE(records, static_cast<std::uint32_t>(spans.size()), 2);
    PutLE(records, opaque, 2);
    data.insert(data.end(), spans.begin(), spans.end());
    for (int c : p.pixels) {
      if (c >= 0) data.push_back(static_cast<std::uint8_t>(c));
    }
  }
  std::vector<std::uint8_t> out;
  PutLE(out, 16, 2);
  PutLE(out, static_cast<std::uint32_t>(data.size()), 4);
  PutLE(out, static_cast<std::uint32_t>(data.size()), 4);
  PutLE(out, static_cast<std::uint32_t>(blobs.size()), 2);
  out.push_back(16);
  out.push_back(0);  // not compressed
  out.push_back(static_cast<std::uint8_t>(colours.size() & 0xFF));
  out.push_back(0);
  for (std::uint16_t c : colours) PutLE(out, c, 2);
  out.insert(out.end(), records.begin(), records.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A disc of `colour` with a ring of `rim` inside a square of `size`.
inline Picture Disc(std::int16_t id, int size, int colour, int rim) {
  Picture p{id, size, size, std::vector<int>(static_cast<std::size_t>(size * size), -1)};
  double r = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double dx = x + 0.5 - r, dy = y + 0.5 - r, d = dx * dx + dy * dy;
      if (d <= r * r) p.pixels[static_cast<std::size_t>(y * size + x)] = d >= (r - 2) * (r - 2) ? rim : colour;
    }
  }
  return p;
}

}  // namespace pipeblobs
