// The graphics pipe: appending records and running them.
#include "vuv/graphics/pipe.h"

#include <algorithm>
#include <new>

#include "vuv/graphics/blob.h"
#include "vuv/graphics/pixel.h"
#include "vuv/graphics/plane_blit.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"

namespace {

// Queues drawing calls as packed records in one fixed buffer and draws them in order at a flush.
// The add methods take space through allocate, then write a header and the fields; flush walks the
// records by their stored size and run turns each into a draw call. Blobs given by pointer go into
// a side list which their records index, so buffer and list have to be emptied together. The
// offsets an add method writes and those run reads must be changed as a pair.
enum : std::uint32_t { kBlob = 1, kFill = 2, kRotatedPlane = 3, kPlaneRect = 4, kGradient = 5 };
// Sizes are in bytes and include the 8-byte header: a blob is 8 + 4 for the id or index + four
// 16-bit fields = 20.
constexpr std::uint32_t kBlobSize = 20;
constexpr std::uint32_t kFillSize = 24;
constexpr std::uint32_t kPlaneSize = 28;  // rotated plane, plane rectangle and gradient
// This bit of a blob record's flags tells an index into blobs_ from a blob id. Both addBlob forms
// force it, so the caller's own value of the bit has no effect.
constexpr std::uint16_t kReferenceForm = 0x0001;

// Low byte first, one byte at a time, so a record needs no alignment. Bits above the 16th are
// dropped.
void Put16(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t v) {
  Put16(at, v);
  Put16(at + 2, v >> 16);
}
std::uint16_t U16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }
// The cast brings back the sign: -1 is stored as FF FF, read as 65535 and returned as -1.
std::int16_t I16(const std::uint8_t* at) { return static_cast<std::int16_t>(U16(at)); }
// The upper half is widened before the shift, as shifting it as an int could run into the sign
// bit.
std::uint32_t U32(const std::uint8_t* at) { return U16(at) | (static_cast<std::uint32_t>(U16(at + 2)) << 16); }

// The record's header: type and size.
std::uint8_t* Begin(std::uint8_t* record, std::uint32_t type, std::uint32_t size) {
  Put32(record, type);
  Put32(record + 4, size);
  return record;
}

// A fill's or gradient's rectangle clipped to the drawing plane; false when
// nothing is left (a width or height that is not positive, or all outside).
bool ClipToPlane(const std::uint8_t* at, std::int16_t* x1, std::int16_t* y1, std::int16_t* x2, std::int16_t* y2) {
  // The plane is asked for when the record runs, so a queued fill is clipped to the plane that is
  // current at the flush.
  const ZQPlane* plane = ZQGetDrawingPlane();
  int x = I16(at), y = I16(at + 2), w = I16(at + 4), h = I16(at + 6);
  if (!plane || w <= 0 || h <= 0) return false;
  int left = std::max(x, 0), top = std::max(y, 0);
  // The sums are made in int, where 32000 + 1000 does not wrap. With x = -10, w = 50 and a plane
  // 320 wide, left is 0 and right is 40.
  int right = std::min(x + w, static_cast<int>(plane->width)),
      bottom = std::min(y + h, static_cast<int>(plane->height));
  if (right <= left || bottom <= top) return false;
  *x1 = static_cast<std::int16_t>(left);
  *y1 = static_cast<std::int16_t>(top);
  *x2 = static_cast<std::int16_t>(right);
  *y2 = static_cast<std::int16_t>(bottom);
  return true;
}

}  // namespace

// A buffer that cannot be had leaves a pipe of no room, which queues nothing.
ZQGraphicsPipe::ZQGraphicsPipe(std::uint32_t capacity)
    : buffer_(new (std::nothrow) std::uint8_t[capacity]), capacity_(buffer_ ? capacity : 0), free_(capacity_) {
  // Queuing allocates nothing: the blob list has room for a full pipe.
  blobs_.reserve(capacity_ / kBlobSize);
}

ZQGraphicsPipe::~ZQGraphicsPipe() = default;

// Drops what is queued without drawing it. The blob list goes too, since new records count their
// indices from 0 again; clear keeps the list's reserved room.
ZQStatus ZQGraphicsPipe::reset() {
  write_ = 0;
  free_ = capacity_;
  blobs_.clear();
  return vuv::status::kOk;
}

ZQStatus ZQGraphicsPipe::flush() {
  std::uint32_t at = 0;
  // A whole header must lie before write_ ahead of reading the size from it.
  while (at + 8 <= write_) {
    const std::uint8_t* record = buffer_.get() + at;
    std::uint32_t size = U32(record + 4);
    if (size < 8 || size > write_ - at) break;  // only our own records are here; never step past them
    run(record, U32(record));
    at += size;
  }
  // The space is given back only after the last record has run, as run reads straight from the
  // buffer.
  return reset();
}

std::uint8_t* ZQGraphicsPipe::allocate(std::uint32_t bytes) {
  // A record larger than the whole pipe is refused before any flush, so the queue stays as it was.
  if (bytes > capacity_) return nullptr;
  if (bytes > free_) {
    if (!autoFlush_) return nullptr;
    // The flush draws the queue early and sets write_ to 0, after which the record is sure to fit.
    // With a capacity of 64, three blobs take 60 bytes; a fourth finds 4 left, flushes and lands
    // at the start.
    flush();
  }
  std::uint8_t* place = buffer_.get() + write_;
  write_ += bytes;
  free_ -= bytes;
  return place;
}

void ZQGraphicsPipe::run(const std::uint8_t* r, std::uint32_t type) {
  std::int16_t x1, y1, x2, y2;
  switch (type) {
    case kBlob: {
      std::uint16_t flags = U16(r + 12);
      if (flags & kReferenceForm) {
        std::uint32_t index = U32(r + 8);
        if (index < blobs_.size()) ZQDrawBlobPtr(blobs_[index], I16(r + 14), I16(r + 16), flags, U16(r + 18));
      } else {
        ZQDrawBlob(U16(r + 8), I16(r + 14), I16(r + 16), flags, U16(r + 18));
      }
      break;
    }
    case kFill:
      if (ClipToPlane(r + 12, &x1, &y1, &x2, &y2)) {
        ZQLLFill16BPP(x1, y1, x2, y2, static_cast<std::uint16_t>(U32(r + 8)), U16(r + 20), U16(r + 22));
      }
      break;
    case kGradient:
      if (ClipToPlane(r + 16, &x1, &y1, &x2, &y2)) {
        ZQGradientFill16BPP(x1, y1, x2, y2, static_cast<std::uint16_t>(U32(r + 8)),
                            static_cast<std::uint16_t>(U32(r + 12)), U16(r + 24), U16(r + 26));
      }
      break;
    case kPlaneRect:
      // The plane is looked up again because it may have gone since it was queued; the record is
      // then skipped.
      if (const ZQPlane* plane = ZQGetPlane(static_cast<std::int16_t>(U32(r + 8)), 0)) {
        ZQSpriteDraw(plane, I16(r + 12), I16(r + 14), I16(r + 16), I16(r + 18), I16(r + 20), I16(r + 22));
      }
      break;
    case kRotatedPlane:
      if (const ZQPlane* plane = ZQGetPlane(static_cast<std::int16_t>(U32(r + 8)), 0)) {
        int cx = I16(r + 12), cy = I16(r + 14);
        std::uint16_t flags = U16(r + 16), alpha = U16(r + 18);
        std::int16_t sine = I16(r + 20), cosine = I16(r + 22);
        // No turn, full alpha and no flags: a plain copy does, placed by its top left corner. For
        // a centre x of 100 and a width of 41 that is 100 - 20 = 80. An alpha of 255 already
        // counts as full here.
        if (sine == 0 && cosine == 256 && alpha >= 255 && flags == 0) {
          ZQSpriteDraw(plane, 0, 0, static_cast<std::int16_t>(cx - plane->width / 2),
                       static_cast<std::int16_t>(cy - plane->height / 2), plane->width, plane->height);
        } else {
          ZQDrawPlaneRotatedRecord(plane, static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy), I16(r + 24),
                                   sine, cosine, alpha, flags);
        }
      }
      break;
    // An unknown type draws nothing, and flush still steps over it by its size.
    default: break;
  }
}

ZQStatus ZQGraphicsPipe::addBlob(std::uint16_t blobId, std::int16_t x, std::int16_t y, std::uint16_t flags,
                                 std::uint16_t alpha) {
  // Nothing would show, so this succeeds without taking room or causing a flush.
  if (alpha == 0) return vuv::status::kOk;
  std::uint8_t* r = allocate(kBlobSize);
  if (!r) return vuv::status::kNoRoom;
  Begin(r, kBlob, kBlobSize);
  Put32(r + 8, blobId);
  // Left set, the bit would make run take the id for an index.
  Put16(r + 12, flags & ~kReferenceForm);
  Put16(r + 14, static_cast<std::uint16_t>(x));
  Put16(r + 16, static_cast<std::uint16_t>(y));
  Put16(r + 18, alpha);
  return vuv::status::kOk;
}

ZQStatus ZQGraphicsPipe::addBlob(const ZQBlob* blob, std::int16_t x, std::int16_t y, std::uint16_t flags,
                                 std::uint16_t alpha) {
  if (alpha == 0) return vuv::status::kOk;
  std::uint8_t* r = allocate(kBlobSize);
  if (!r) return vuv::status::kNoRoom;
  // After a flush inside allocate the list starts again, so the index is
  // taken only now.
  Begin(r, kBlob, kBlobSize);
  Put32(r + 8, static_cast<std::uint32_t>(blobs_.size()));
  // Only the pointer is queued, so the blob has to stay alive until the pipe is flushed or reset.
  blobs_.push_back(blob);
  Put16(r + 12, flags | kReferenceForm);
  Put16(r + 14, static_cast<std::uint16_t>(x));
  Put16(r + 16, static_cast<std::uint16_t>(y));
  Put16(r + 18, alpha);
  return vuv::status::kOk;
}

// The rectangle is queued as given and clipped only in run, so an empty or outside one still takes
// up a record.
ZQStatus ZQGraphicsPipe::addFill(std::uint16_t colour, std::int16_t x, std::int16_t y, std::int16_t width,
                                 std::int16_t height, std::uint16_t flags, std::uint16_t alpha) {
  if (alpha == 0) return vuv::status::kOk;
  std::uint8_t* r = allocate(kFillSize);
  if (!r) return vuv::status::kNoRoom;
  Begin(r, kFill, kFillSize);
  Put32(r + 8, colour);
  Put16(r + 12, static_cast<std::uint16_t>(x));
  Put16(r + 14, static_cast<std::uint16_t>(y));
  Put16(r + 16, static_cast<std::uint16_t>(width));
  Put16(r + 18, static_cast<std::uint16_t>(height));
  Put16(r + 20, flags);
  Put16(r + 22, alpha);
  return vuv::status::kOk;
}

ZQStatus ZQGraphicsPipe::addFill(std::uint16_t colour, const ZQRect* rect, std::uint16_t flags, std::uint16_t alpha) {
  // The rectangle's values are copied into the record, so the caller may change it afterwards. It
  // must not be null.
  return addFill(colour, rect->x, rect->y, rect->width, rect->height, flags, alpha);
}

ZQStatus ZQGraphicsPipe::addGradientFill(std::uint16_t topColour, std::uint16_t bottomColour, std::int16_t x,
                                         std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t flags,
                                         std::uint16_t alpha) {
  if (alpha == 0) return vuv::status::kOk;
  std::uint8_t* r = allocate(kPlaneSize);
  if (!r) return vuv::status::kNoRoom;
  Begin(r, kGradient, kPlaneSize);
  Put32(r + 8, topColour);
  Put32(r + 12, bottomColour);
  Put16(r + 16, static_cast<std::uint16_t>(x));
  Put16(r + 18, static_cast<std::uint16_t>(y));
  Put16(r + 20, static_cast<std::uint16_t>(width));
  Put16(r + 22, static_cast<std::uint16_t>(height));
  Put16(r + 24, flags);
  Put16(r + 26, alpha);
  return vuv::status::kOk;
}

ZQStatus ZQGraphicsPipe::addGradientFill(std::uint16_t topColour, std::uint16_t bottomColour, const ZQRect* rect,
                                         std::uint16_t flags, std::uint16_t alpha) {
  return addGradientFill(topColour, bottomColour, rect->x, rect->y, rect->width, rect->height, flags, alpha);
}

ZQStatus ZQGraphicsPipe::addPlaneRect(std::int16_t planeId, std::int16_t sx, std::int16_t sy, std::int16_t dx,
                                      std::int16_t dy, std::int16_t width, std::int16_t height, std::uint16_t extra) {
  // An unknown plane counts as success and queues nothing.
  if (!ZQGetPlane(planeId, 0)) return vuv::status::kOk;
  std::uint8_t* r = allocate(kPlaneSize);
  if (!r) return vuv::status::kNoRoom;
  Begin(r, kPlaneRect, kPlaneSize);
  // Going through 16 unsigned bits keeps a negative id from filling the upper half; run's cast to
  // int16_t gives the same id back.
  Put32(r + 8, static_cast<std::uint16_t>(planeId));
  Put16(r + 12, static_cast<std::uint16_t>(sx));
  Put16(r + 14, static_cast<std::uint16_t>(sy));
  Put16(r + 16, static_cast<std::uint16_t>(dx));
  Put16(r + 18, static_cast<std::uint16_t>(dy));
  Put16(r + 20, static_cast<std::uint16_t>(width));
  Put16(r + 22, static_cast<std::uint16_t>(height));
  Put16(r + 24, extra);
  Put16(r + 26, 0);
  return vuv::status::kOk;
}

ZQStatus ZQGraphicsPipe::addPlaneRect(std::int16_t planeId, const ZQRect* source, std::int16_t dx, std::int16_t dy) {
  // The source's width and height also serve as the drawn size, as the record holds just one size.
  return addPlaneRect(planeId, source->x, source->y, dx, dy, source->width, source->height, 0);
}

ZQStatus ZQGraphicsPipe::addRotatedPlane(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY,
                                         std::uint16_t flags, std::uint16_t alpha, std::int16_t angle) {
  // The angle is an index into AngleTable, so one outside 0 to 255 must be stopped here; it is
  // ignored, not reported.
  if (alpha == 0 || angle < 0 || angle > 255 || !ZQGetPlane(planeId, 0)) return vuv::status::kOk;
  std::uint8_t* r = allocate(kPlaneSize);
  if (!r) return vuv::status::kNoRoom;
  const vuv::graphics::AngleEntry& e = vuv::graphics::AngleTable()[static_cast<std::size_t>(angle)];
  Begin(r, kRotatedPlane, kPlaneSize);
  Put32(r + 8, static_cast<std::uint16_t>(planeId));
  Put16(r + 12, static_cast<std::uint16_t>(centreX));
  Put16(r + 14, static_cast<std::uint16_t>(centreY));
  Put16(r + 16, flags);
  Put16(r + 18, alpha);
  Put16(r + 20, static_cast<std::uint16_t>(e.sine));
  // The table holds the cosine negated, so the sign is turned back: an entry of -256 is stored as
  // 256, the value run tests for.
  Put16(r + 22, static_cast<std::uint16_t>(-e.negatedCosine));
  Put16(r + 24, static_cast<std::uint16_t>(angle));
  Put16(r + 26, 0);
  return vuv::status::kOk;
}
