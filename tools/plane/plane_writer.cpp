/*
 * Turns pixels into the bytes of a plane resource by putting one common header in front of three
 * kinds of body. WritePlane picks between two of them: it builds a colour table as it walks the
 * pixels, then hands over to WriteIndexedPlane, or to WriteRawPlane once the table overflows.
 * Those two check the sides and the element counts before they write, and report failure through
 * an optional error string. WriteJpegStylePlane wraps ready-made bytes. No state is kept between
 * calls.
 */
#include "plane_writer.h"

#include <map>

#include "pack.h"

namespace vuvplane {
namespace {

// The sum of the fields Header appends: 2+4+4+2+2+1+1+1+1+2. A change to any field has to change
// this too.
constexpr std::uint16_t kHeaderLength = 20;
// Combined by OR with the encoding in the same flags byte, so a transparent indexed plane has
// flags 3.
constexpr std::uint8_t kTransparentBit = 0x01;
constexpr std::uint8_t kIndexed = 2;
constexpr std::uint8_t kRaw = 0;
constexpr std::uint8_t kJpegStyle = 4;

void AppendU16LE(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Keeps the low 32 bits. The largest raw body, 4096 x 4096 pixels of two bytes, is 33554432 bytes
// and fits.
void AppendU32LE(std::vector<std::uint8_t>& out, std::size_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The header, field by field in the reader's order.
std::vector<std::uint8_t> Header(std::size_t unpacked, std::size_t packed, int width, int height, std::uint8_t flags,
                                 std::uint8_t transparentIndex, std::size_t colours) {
  // The unpacked size is the pixel count for all three encodings, even where a pixel takes two
  // bytes. Raw and JPEG-style planes pass 0 colours, which is stored just like 256, so only the
  // flags tell them apart.
  std::vector<std::uint8_t> out;
  AppendU16LE(out, kHeaderLength);                           // 0 header length
  AppendU32LE(out, unpacked);                                // 2 unpacked size
  AppendU32LE(out, packed);                                  // 6 packed size
  AppendU16LE(out, static_cast<unsigned>(width));            // 10 width
  AppendU16LE(out, static_cast<unsigned>(height));           // 12 height
  out.push_back(flags);                                      // 14 flags
  out.push_back(transparentIndex);                           // 15 transparent index
  out.push_back(static_cast<std::uint8_t>(colours & 0xFF));  // 16 colour count, 256 as 0
  out.push_back(16);                                         // 17
  AppendU16LE(out, 0);                                       // 18
  return out;
}

// kMaxSide also keeps both sides within the header's 16-bit fields.
bool CheckSize(int width, int height, std::string* error) {
  if (width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width % 2 == 0) return true;
  if (error) *error = "a plane is 1.." + std::to_string(kMaxSide) + " pixels on each side, of even width";
  return false;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> WriteIndexedPlane(const IndexedPlane& p, std::string* error) {
  if (!CheckSize(p.width, p.height, error)) return std::nullopt;
  const std::size_t count = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
  if (p.colours.empty() || p.colours.size() > 256 || p.indices.size() != count) {
    if (error) *error = "an indexed plane has 1..256 colours and one index per pixel";
    return std::nullopt;
  }
  // A byte can hold indices beyond a short table: with 3 colours, index 3 is already refused.
  for (std::uint8_t index : p.indices) {
    if (index >= p.colours.size()) {
      if (error) *error = "colour index " + std::to_string(index) + " is outside the colour table";
      return std::nullopt;
    }
  }
  // Compressed before the header is built, because the header carries the block's length.
  std::vector<std::uint8_t> block = vuvpack::CompressBlock(p.indices);
  // Tests whether an index is present, not its value, so transparent index 0 still sets the bit.
  std::uint8_t flags = kIndexed | (p.transparentIndex ? kTransparentBit : 0);
  std::vector<std::uint8_t> out =
      Header(count, block.size(), p.width, p.height, flags, p.transparentIndex.value_or(0), p.colours.size());
  for (std::uint16_t c : p.colours) AppendU16LE(out, c);
  out.insert(out.end(), block.begin(), block.end());
  return out;
}

std::optional<std::vector<std::uint8_t>> WriteRawPlane(int width, int height, const std::vector<std::uint16_t>& pixels,
                                                       std::string* error) {
  if (!CheckSize(width, height, error)) return std::nullopt;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (pixels.size() != count) {
    if (error) *error = "a raw plane has one pixel per position";
    return std::nullopt;
  }
  std::vector<std::uint8_t> out = Header(count, 2 * count, width, height, kRaw, 0, 0);
  for (std::uint16_t p : pixels) AppendU16LE(out, p);
  return out;
}

// Colours get their indices in order of first appearance. The sides and the pixel count are
// checked by the writer it ends in, not here.
std::optional<std::vector<std::uint8_t>> WritePlane(int width, int height, const std::vector<std::uint16_t>& pixels,
                                                    const std::vector<bool>* transparent, std::string* error) {
  IndexedPlane plane;
  plane.width = width, plane.height = height;
  std::map<std::uint16_t, std::uint8_t> index;
  bool fits = true;
  // The transparent pixels take index 0 of their own.
  if (transparent) plane.colours.push_back(0), plane.transparentIndex = 0;
  plane.indices.reserve(pixels.size());
  for (std::size_t i = 0; i < pixels.size() && fits; ++i) {
    // Pixels past the end of a shorter transparency list count as opaque.
    if (transparent && i < transparent->size() && (*transparent)[i]) {
      plane.indices.push_back(0);
      continue;
    }
    // The reserved transparent entry is not in the map, so an opaque pixel of colour 0 gets an
    // index of its own.
    auto [it, added] = index.emplace(pixels[i], static_cast<std::uint8_t>(plane.colours.size()));
    if (added) {
      // Tested before the push: the 256th colour still fits, the 257th ends the loop. Its index
      // has wrapped to 0 by then, but the table is dropped.
      fits = plane.colours.size() < 256;
      plane.colours.push_back(pixels[i]);
    }
    plane.indices.push_back(it->second);
  }
  if (fits) return WriteIndexedPlane(plane, error);
  // The raw form written here has no way to mark transparent pixels, so there is nothing to fall
  // back to. The limit is 255 because index 0 is taken.
  if (transparent) {
    if (error) *error = "a transparent plane has at most 255 colours";
    return std::nullopt;
  }
  return WriteRawPlane(width, height, pixels, error);
}

std::vector<std::uint8_t> WriteJpegStylePlane(int width, int height, const std::vector<std::uint8_t>& container) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> out = Header(count, container.size(), width, height, kJpegStyle, 0, 0);
  out.insert(out.end(), container.begin(), container.end());
  return out;
}

}  // namespace vuvplane
