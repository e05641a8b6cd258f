// Loading one blob set from its kBST: the header, colour table, blob
// records and data area are all checked before a single blob is made, and
// the set enters the blob map only once every blob has its pixels.
#include <memory>
#include <new>
#include <vector>

#include "blob_state.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/decompress.h"
#include "vuv/graphics/modes.h"
#include "vuv/graphics/screen.h"
#include "vuv/mapped_resource.h"

namespace {

constexpr std::uint32_t kBlobSetTag = vuv::ResourceTag("kBST");
constexpr std::size_t kHeaderLength = 16;
constexpr std::size_t kRecordLength = 12;
// No blob set comes near this; a header claiming more is not believed.
constexpr std::uint32_t kLargestDataArea = 16u << 20;

std::uint16_t U16LE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32LE(const std::uint8_t* p) { return U16LE(p) | static_cast<std::uint32_t>(U16LE(p + 2)) << 16; }

// A blob record, and where its bytes lie in the data area.
struct BlobLayout {
  std::int16_t id, width, height;
  bool hasSpanList;
  std::uint16_t spanLength, opaqueCount;
  std::size_t spanAt, indexAt;
};

// True when the runs describe `height` rows that each add up to `width`,
// inside the list, with `opaque` opaque pixels. The blitter and the hit
// test walk the runs with this same rule and trust them afterwards.
bool SpansFit(const std::uint8_t* spans, std::size_t length, int width, int height, std::uint32_t opaque) {
  std::size_t at = 0;
  std::uint32_t counted = 0;
  bool isOpaque = false;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width;) {
      if (at == length) return false;
      const int n = spans[at++];
      col += n;
      if (col > width) return false;
      if (isOpaque) counted += static_cast<std::uint32_t>(n);
      isOpaque = !isOpaque;
    }
  }
  return counted == opaque;
}

// Reads and checks the records against the data area; false when any does
// not fit.
bool ReadLayouts(const std::uint8_t* records, int count, const std::uint8_t* area, std::uint32_t areaSize,
                 std::size_t colours, std::vector<BlobLayout>* layouts) {
  std::size_t at = 0;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* r = records + static_cast<std::size_t>(i) * kRecordLength;
    BlobLayout b{static_cast<std::int16_t>(U16LE(r)),
                 static_cast<std::int16_t>(U16LE(r + 2)),
                 static_cast<std::int16_t>(U16LE(r + 4)),
                 r[6] != 0,
                 U16LE(r + 8),
                 U16LE(r + 10),
                 0,
                 0};
    if (b.width < 0 || b.height < 0) return false;
    if (b.hasSpanList) {
      if (b.spanLength > areaSize - at || !SpansFit(area + at, b.spanLength, b.width, b.height, b.opaqueCount)) {
        return false;
      }
      b.spanAt = at;
      at += b.spanLength;
    } else if (static_cast<std::uint32_t>(b.width) * static_cast<std::uint32_t>(b.height) != b.opaqueCount) {
      return false;
    }
    if (b.opaqueCount > areaSize - at) return false;
    b.indexAt = at;
    for (std::size_t k = 0; k < b.opaqueCount; ++k) {
      if (area[at + k] >= colours) return false;
    }
    at += b.opaqueCount;
    layouts->push_back(b);
  }
  return true;
}

// One blob's buffer: its colours, then its span list at the next even
// offset. False when memory runs out.
bool MakeBlob(const BlobLayout& l, const std::uint8_t* area, const std::uint8_t* colourTable, ZQBlob* blob) {
  const std::uint32_t pixelBytes = 2u * l.opaqueCount;
  const std::uint32_t spanBytes = l.hasSpanList ? (l.spanLength + 1u) & ~1u : 0;
  auto* buffer = new (std::nothrow) std::uint16_t[(pixelBytes + spanBytes) / 2 + 1];
  if (!buffer) return false;
  for (std::size_t k = 0; k < l.opaqueCount; ++k) buffer[k] = U16LE(colourTable + 2 * area[l.indexAt + k]);
  auto* spans = reinterpret_cast<std::uint8_t*>(buffer) + pixelBytes;
  if (l.hasSpanList) std::copy_n(area + l.spanAt, l.spanLength, spans);
  *blob = ZQBlob{};
  blob->active = 1;
  blob->width = l.width;
  blob->height = l.height;
  blob->hasSpanList = l.hasSpanList ? 1 : 0;
  blob->pixels = buffer;
  blob->spanList = l.hasSpanList ? spans : nullptr;
  blob->pixelBytes = pixelBytes;
  blob->spanOffset = pixelBytes;
  blob->blobId = l.id;
  return true;
}

}  // namespace

ZQStatus ZQBlobSet::load(std::int16_t setId, std::uint16_t flags) {
  const std::int16_t resourceId = vuv::graphics::GraphicsResourceId(kBlobSetTag, setId);
  if (resourceId < 0) return vuv::status::kFailed;
  return loadFromResource(resourceId, flags);
}

ZQStatus ZQBlobSet::loadFromResource(std::int16_t resourceId, std::uint16_t flags) {
  ZQMappedResource resource;
  const void* data = resource.load(kBlobSetTag, static_cast<std::uint16_t>(resourceId));
  if (!data) return vuv::status::kMissingResource;
  if (ZQGetScreenDepth() != 16) return vuv::status::kOk;
  return loadFromMemory(data, resource.size(), flags);
}

ZQStatus ZQBlobSet::loadFromMemory(const void* resource, std::uint32_t size, std::uint16_t flags) {
  unload();
  const auto* r = static_cast<const std::uint8_t*>(resource);
  if (!r || size < kHeaderLength) return vuv::status::kUnsupported;
  const std::size_t headerLength = U16LE(r);
  const std::uint32_t unpacked = U32LE(r + 2), packed = U32LE(r + 6);
  const auto count = static_cast<std::int16_t>(U16LE(r + 10));
  const bool compressed = r[13] != 0;
  const std::size_t colours = r[14] ? r[14] : 256;
  const std::size_t recordsAt = headerLength + 2 * colours;
  const std::size_t dataAt = recordsAt + kRecordLength * static_cast<std::size_t>(count < 0 ? 0 : count);
  if (headerLength < kHeaderLength || count < 0 || dataAt > size || unpacked > kLargestDataArea) {
    return vuv::status::kUnsupported;
  }

  // The data area, unpacked when compressed.
  std::unique_ptr<std::uint8_t[]> unpackedArea;
  const std::uint8_t* area = r + dataAt;
  if (compressed) {
    vuv::graphics::BlockHeader block{};
    if (packed > size - dataAt || !vuv::graphics::ReadBlockHeader(area, packed, &block) ||
        block.unpackedSize != unpacked) {
      return vuv::status::kUnsupported;
    }
    unpackedArea.reset(new (std::nothrow) std::uint8_t[unpacked + 1]);
    if (!unpackedArea) return vuv::status::kOutOfMemory;
    if (vuv::graphics::decompress(area, packed, unpackedArea.get(), unpacked) != unpacked) {
      return vuv::status::kUnsupported;
    }
    area = unpackedArea.get();
  } else if (unpacked > size - dataAt) {
    return vuv::status::kUnsupported;
  }

  std::vector<BlobLayout> layouts;
  layouts.reserve(static_cast<std::size_t>(count));
  if (!ReadLayouts(r + recordsAt, count, area, unpacked, colours, &layouts)) return vuv::status::kUnsupported;

  std::unique_ptr<ZQBlob[]> made(new (std::nothrow) ZQBlob[static_cast<std::size_t>(count) + 1]());
  if (!made) return vuv::status::kOutOfMemory;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    if (!MakeBlob(layouts[i], area, r + headerLength, &made[i])) {
      for (std::size_t k = 0; k < i; ++k) ZQDeleteBlob(&made[k]);
      return vuv::status::kOutOfMemory;
    }
  }

  blobs_ = made.release();
  count_ = count;
  vuv::graphics::BlobState& state = vuv::graphics::Blobs();
  for (int i = 0; i < count_; ++i) {
    ZQBlob* blob = &blobs_[i];
    if (blob->blobId >= 0 && static_cast<std::size_t>(blob->blobId) < state.mapSize) state.map[blob->blobId] = blob;
    if (flags) {
      if (ZQStatus status = ZQBlobLoadHook(blob, flags); status < 0) {
        unload();
        return status;
      }
    }
  }
  return vuv::status::kOk;
}

void ZQBlobSet::unload() {
  vuv::graphics::BlobState& state = vuv::graphics::Blobs();
  for (int i = 0; i < count_; ++i) {
    ZQBlob* blob = &blobs_[i];
    if (blob->active) {
      // Cleared even when a later set's blob has taken the entry over: the
      // engine's callers unload everything before reloading a screen's sets.
      if (blob->blobId >= 0 && static_cast<std::size_t>(blob->blobId) < state.mapSize) {
        state.map[blob->blobId] = nullptr;
      }
    } else {
      // A blob deleted by id has lost its id; an entry may still point at it.
      for (std::size_t k = 0; k < state.mapSize; ++k) {
        if (state.map[k] == blob) state.map[k] = nullptr;
      }
    }
    ZQDeleteBlob(blob);
  }
  delete[] blobs_;
  blobs_ = nullptr;
  count_ = 0;
}
