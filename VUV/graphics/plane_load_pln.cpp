// Plane resources (kPLN): the header checked against the resource's size,
// then the body by encoding: indexed and compressed, JPEG-style, or raw
// RGB565. Everything is checked before the plane's bitmaps exist, and any
// failure afterwards frees them, so a bad resource leaves an inactive record.
#include <cstring>

#include "plane_table.h"
#include "vuv/graphics/decompress.h"
#include "vuv/graphics/jpeg_decoder.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"

namespace {

constexpr std::uint32_t kMinHeaderLength = 20;
constexpr int kMaxSide = 4096;
constexpr std::uint8_t kTransparentBit = 0x01;
constexpr std::uint8_t kEncodingMask = 0x0E;
constexpr std::uint8_t kIndexed = 2;
constexpr std::uint8_t kJpegStyle = 4;
constexpr std::uint16_t kTransparentMask = 0xFFFF;

std::uint16_t ReadU16LE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t ReadU32LE(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The header, field by field.
struct PlaneHeader {
  std::uint16_t headerLength;     // 0
  std::uint32_t unpackedSize;     // 2
  std::uint32_t packedSize;       // 6
  std::int16_t width;             // 10
  std::int16_t height;            // 12
  std::uint8_t flags;             // 14
  std::uint8_t transparentIndex;  // 15
  std::uint8_t colourCount;       // 16; 0 means 256
};

PlaneHeader ReadHeader(const std::uint8_t* p) {
  PlaneHeader h;
  h.headerLength = ReadU16LE(p);
  h.unpackedSize = ReadU32LE(p + 2);
  h.packedSize = ReadU32LE(p + 6);
  h.width = static_cast<std::int16_t>(ReadU16LE(p + 10));
  h.height = static_cast<std::int16_t>(ReadU16LE(p + 12));
  h.flags = p[14];
  h.transparentIndex = p[15];
  h.colourCount = p[16];
  return h;
}

// A resource taken apart and checked: what the body holds where.
struct PlaneLayout {
  PlaneHeader header;
  std::uint8_t encoding;
  bool transparent;
  std::size_t pixelCount;
  const std::uint8_t* body;
  std::size_t bodySize;
  const std::uint8_t* colourTable;  // encoding 2
  std::size_t colours;
  const std::uint8_t* payload;  // the compressed block, the container or the raw pixels
  std::size_t payloadSize;
};

bool CheckLayout(const std::uint8_t* data, std::uint32_t size, PlaneLayout* out) {
  if (!data || size < kMinHeaderLength) return false;
  PlaneLayout l{};
  l.header = ReadHeader(data);
  const PlaneHeader& h = l.header;
  if (h.headerLength < kMinHeaderLength || h.headerLength > size) return false;
  if (h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide) return false;
  l.encoding = h.flags & kEncodingMask;
  l.transparent = (h.flags & kTransparentBit) != 0;
  l.pixelCount = static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height);
  l.body = data + h.headerLength;
  l.bodySize = size - h.headerLength;
  if (l.encoding == kIndexed) {
    l.colours = h.colourCount ? h.colourCount : 256;
    if (h.unpackedSize != l.pixelCount || l.colours * 2 > l.bodySize) return false;
    l.colourTable = l.body;
    l.payload = l.body + l.colours * 2;
    l.payloadSize = l.bodySize - l.colours * 2;
    if (h.packedSize > l.payloadSize) return false;
    l.payloadSize = h.packedSize;
    // The block's own header must agree before any bitmap is made for it.
    vuv::graphics::BlockHeader block;
    if (!vuv::graphics::ReadBlockHeader(l.payload, l.payloadSize, &block) || block.unpackedSize != l.pixelCount)
      return false;
  } else if (l.encoding == kJpegStyle) {
    // The container must describe the plane's own size: the decoder writes
    // as many pixels as it says.
    l.payload = l.body;
    l.payloadSize = l.bodySize;
    if (l.bodySize < ZQJpegDecoder::kHeaderLength || ReadU16LE(l.body) != h.width || ReadU16LE(l.body + 2) != h.height)
      return false;
  } else {
    if (h.packedSize != 2 * l.pixelCount || h.packedSize > l.bodySize) return false;
    l.payload = l.body;
    l.payloadSize = h.packedSize;
  }
  *out = l;
  return true;
}

// Encoding 2: the index bytes land at the start of the pixels, then expand
// from the end, so each 16-bit pixel overwrites index bytes only after they
// were read. false for a bad block or an index outside the colour table.
bool LoadIndexed(const PlaneLayout& l, std::uint16_t* pixels, std::uint16_t* mask) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(pixels);
  std::int64_t unpacked = vuv::graphics::decompress(l.payload, l.payloadSize, bytes, l.pixelCount);
  if (unpacked != static_cast<std::int64_t>(l.pixelCount)) return false;
  std::uint16_t table[256];
  for (std::size_t i = 0; i < l.colours; ++i) table[i] = ReadU16LE(l.colourTable + 2 * i);
  const std::uint8_t transparent = l.header.transparentIndex;
  for (std::size_t k = l.pixelCount; k-- > 0;) {
    std::uint8_t index = bytes[k];
    if (index >= l.colours) return false;
    std::uint16_t pixel = table[index];
    if (mask) {
      bool clear = index == transparent;
      if (clear) pixel = 0;
      mask[k] = clear ? kTransparentMask : 0;
    }
    std::memcpy(bytes + 2 * k, &pixel, sizeof pixel);
  }
  return true;
}

bool LoadJpegStyle(const PlaneLayout& l, std::uint16_t* pixels) {
  ZQJpegDecoder decoder;
  std::uint16_t width = 0, height = 0;
  std::uint32_t headerLength = 0;
  if (!decoder.init(l.payload, static_cast<std::uint32_t>(l.payloadSize), &width, &height, &headerLength)) return false;
  return decoder.decode(l.payload + headerLength, pixels) == 1;
}

bool LoadRaw(const PlaneLayout& l, std::uint16_t* pixels) {
  std::memcpy(pixels, l.payload, l.payloadSize);
  return true;
}

}  // namespace

ZQStatus ZQLoadPlaneFromPLNMemPtr(ZQPlane* plane, const void* resource, std::uint32_t size, std::uint8_t) {
  PlaneLayout l;
  if (!CheckLayout(static_cast<const std::uint8_t*>(resource), size, &l)) return vuv::status::kUnsupported;
  if (ZQGetScreenDepth() != 16) return vuv::status::kUnsupported;
  ZQFreePlaneBitmaps(plane);
  ZQClearPlaneRecord(plane);
  const PlaneHeader& h = l.header;
  ZQStatus status = ZQCreatePlaneBitmap(&plane->image, h.width, h.height);
  if (status < 0) return status;
  // The mask is one row taller than the image, as plane masks have always
  // been made; nothing reads the extra row.
  if (l.transparent) status = ZQCreatePlaneBitmap(&plane->mask, h.width, h.height + 1);
  plane->active = 1;
  plane->width = h.width;
  plane->height = h.height;
  plane->transparentIndex = l.transparent ? h.transparentIndex : 0;
  plane->rowLength = static_cast<std::uint16_t>((h.width * ZQGetScreenDepth() + 15) / 16);
  vuv::graphics::PlanePixels p = vuv::graphics::PixelsOf(plane);
  // Bitmaps without pixels to write (compatible bitmaps) are no use here.
  if (status == 0 && (!p.pixels || (l.transparent && !p.mask))) status = vuv::status::kNoRoom;
  if (status == 0) {
    bool loaded = l.encoding == kIndexed     ? LoadIndexed(l, p.pixels, p.mask)
                  : l.encoding == kJpegStyle ? LoadJpegStyle(l, p.pixels)
                                             : LoadRaw(l, p.pixels);
    if (!loaded) status = vuv::status::kUnsupported;
  }
  if (status < 0) {
    ZQFreePlaneBitmaps(plane);
    return status;
  }
  return vuv::status::kOk;
}
