// Writers of the engine's packed resources: the three-stream compressed
// block, and blob sets (kBST) made from sprites that a generator draws or
// that PNG files hold. The engine's own readers are their tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vuvpack {

// --- the compressed block --------------------------------------------------------

struct CompressOptions {
  int chainDepth = 64;  // how many earlier places are tried per position
  bool lazy = true;     // try the next position before taking a match
};

// A block that the engine's decoder unpacks to exactly `bytes`, for any
// input. Matches use every copy form the block has: runs of one byte, copies
// from up to 255 back, from 256 to 508 back, and from an absolute position in
// the first 64 KiB of the output. A match is taken only where it costs less
// than the literals it replaces, and no block is larger than the same bytes
// as literals alone.
std::vector<std::uint8_t> CompressBlock(const std::uint8_t* bytes, std::size_t size,
                                        const CompressOptions& options = {});
inline std::vector<std::uint8_t> CompressBlock(const std::vector<std::uint8_t>& bytes,
                                               const CompressOptions& options = {}) {
  return CompressBlock(bytes.data(), bytes.size(), options);
}

// --- blob sets ---------------------------------------------------------------------

// A sprite: 0xAARRGGBB pixels, top row first; alpha 128 and above is opaque.
struct Sprite {
  int id = 0;  // its place in the blob map, 0..2047, unique in the set
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

struct BlobSetOptions {
  bool compress = true;
  // A sprite without any transparent pixel is written without a span list.
  bool omitOpaqueSpanLists = false;
};

// The kBST of the sprites, or nothing with the reason in `error`: an id out
// of range or repeated, a side outside 0..32767, more than 65,535 opaque
// pixels or span bytes in one sprite, pixels that do not match the size, or
// more than 32,767 sprites. More than 256 colours are reduced to 256 by
// median cut.
std::optional<std::vector<std::uint8_t>> WriteBlobSet(const std::vector<Sprite>& sprites, const BlobSetOptions& options,
                                                      std::string* error);

// The span list of one sprite as the loader reads it: alternating
// transparent and opaque runs, the state carried across rows, a 0 run where a
// row starts in the other state, runs above 255 split by 0 runs, and a final
// 0 counted in its length.
std::vector<std::uint8_t> SpanList(const Sprite& sprite);

// Up to 256 RGB565 colours for the given ones (each with how often it
// occurs), and the table index of every given colour.
struct Palette {
  std::vector<std::uint16_t> table;
  std::vector<std::uint8_t> indexOf;  // per given colour
};
Palette MakePalette(const std::vector<std::uint16_t>& colours, const std::vector<std::uint32_t>& counts);

std::uint16_t To565(std::uint32_t argb);

// --- where sprites come from -------------------------------------------------------

// A fixed set of drawn sprites, ids from `firstId`: shaded balls and eggs
// with soft edges, rings with holes, a striped banner wider than 255 pixels,
// bars, and a fully opaque tile. Deterministic.
std::vector<Sprite> GeneratedSprites(int firstId);

// A PNG file as a sprite of id `id`; nothing with the reason in `error`.
std::optional<Sprite> ReadPngSprite(const std::string& path, int id, std::string* error);
// Writes the sprite as an RGBA PNG; false with the reason in `error`.
bool WritePngSprite(const std::string& path, const Sprite& sprite, std::string* error);

}  // namespace vuvpack
