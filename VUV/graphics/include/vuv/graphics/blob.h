// Blobs: the engine's sprites, loaded in blob sets (kBST resources) into one
// process-wide blob map, and drawn by blob id into the drawing plane.
//
// kBST resource (little-endian):
//    0  u16  header length, 16: the colour table starts here
//    2  u32  unpacked data size: the data area's length after unpacking
//    6  u32  packed data size: the compressed block's length
//   10  i16  blob count
//   12  u8   bits per pixel, 16 (not read)
//   13  u8   nonzero: the data area is a compressed block
//   14  u8   colour count, 0 meaning 256
//   15  u8   not read
//   16  colour count x u16 RGB565 colours, then blob count x 12-byte blob
//       records, then the data area.
// Blob record:
//   +0 i16 blob id (its index in the blob map); +2 i16 width; +4 i16 height;
//   +6 u8 nonzero when it has a span list; +7 u8 0; +8 u16 span-list length
//   in bytes, its end marker included; +10 u16 opaque pixel count.
// Data area, per blob in record order: its span list (when it has one), then
// one colour index per opaque pixel.
// Span list: byte runs that alternate transparent and opaque, starting
// transparent, the state carrying over from row to row; each row's runs add
// up to the width (zero-length runs keep the alternation); the list ends with
// a 0 byte. The opaque pixels, row by row, take the colours in order. A blob
// without a span list is opaque and has width x height pixels.
#pragma once

#include <cstdint>

#include "vuv/rect.h"
#include "vuv/status.h"

struct ZQPlane;

// The blob id word: the map index in its low 11 bits, drawing flags above.
using ZQBlobId = std::uint16_t;
constexpr std::uint16_t ZQBLOB_INDEX_MASK = 0x07FF;
constexpr std::uint16_t ZQBLOB_FLAG_MASK = 0xF800;
constexpr std::uint16_t ZQBLOB_VFLIP = 0x0800;     // bottom row first
constexpr std::uint16_t ZQBLOB_HFLIP = 0x1000;     // mirrored
constexpr std::uint16_t ZQBLOB_NOCLIP = 0x2000;    // the caller keeps it inside the plane
constexpr std::uint16_t ZQBLOB_ADDITIVE = 0x4000;  // added to the pixels rather than blended

struct ZQBlob {
  std::uint8_t active;  // 1 once loaded
  std::uint8_t ready;   // 0
  std::int16_t width;
  std::int16_t height;
  std::uint32_t borrowed;  // nonzero: the pixels belong to someone else
  std::uint8_t hasSpanList;
  std::uint16_t* pixels;         // the opaque pixels in order, then (at spanOffset) the span list
  const std::uint8_t* spanList;  // inside the pixel buffer, or none
  std::uint32_t pixelBytes;      // 2 x the opaque pixel count
  std::uint32_t spanOffset;      // of the span list in the pixel buffer, in bytes
  std::int16_t blobId;
};

class ZQBlobSet {
 public:
  ZQBlobSet() = default;
  ~ZQBlobSet() { unload(); }
  ZQBlobSet(const ZQBlobSet&) = delete;
  ZQBlobSet& operator=(const ZQBlobSet&) = delete;

  // The kBST of logical id `setId` for the current graphics mode (or, with
  // none, by the screen's depth and width): -1 when no resource id results.
  ZQStatus load(std::int16_t setId, std::uint16_t flags);
  // -5 when the resource is missing; at a screen depth other than 16 the set
  // stays empty and the answer is 0.
  ZQStatus loadFromResource(std::int16_t resourceId, std::uint16_t flags);
  // The `size` bytes of a kBST. Everything is checked before anything is
  // entered in the blob map: -18 for a malformed resource (a size or offset
  // outside it, a bad compressed block, a span list whose rows do not add up
  // to the width or whose opaque runs do not add up to the pixel count, a
  // colour index outside the table), -9 when memory runs out; the set is then
  // empty. With nonzero flags ZQBlobLoadHook runs for every blob.
  ZQStatus loadFromMemory(const void* resource, std::uint32_t size, std::uint16_t flags);
  // Clears the map entries of the set's ids (even one a later set took over)
  // and frees the blobs; the set is empty afterwards.
  void unload();

  std::int16_t setId() const { return setId_; }
  void setSetId(std::int16_t id) { setId_ = id; }
  std::int16_t count() const { return count_; }
  ZQBlob* blobs() const { return blobs_; }

 private:
  std::int16_t setId_ = 0;
  std::int16_t count_ = 0;
  ZQBlob* blobs_ = nullptr;
};

// --- the blob layer ---------------------------------------------------------------

// The blob map (the description's size, 64 when it says 0) and the slot
// table (its slot count, 32 when 0), both empty; clip mode 1. 0, or -1 when
// either cannot be allocated.
ZQStatus ZQStartGraphicsBlob();
// Unloads and frees every set in the slots, then the tables. 0.
ZQStatus ZQStopGraphicsBlob();

// Loads set `setId` into the first free slot; 0 when it is loaded already.
// -1 no resource id, -5 no resource, -9 no memory, -18 malformed; -2 when
// every slot is taken (the set is unloaded again). On failure nothing of the
// set stays in the blob map.
ZQStatus ZQLoadBlobSet(std::int16_t setId, std::uint16_t flags);
// -1 when no such set is loaded; else it is unloaded and freed, 0.
ZQStatus ZQUnloadBlobSet(std::int16_t setId);
ZQBlobSet* ZQFindBlobSet(std::int16_t setId);      // none when not loaded
ZQStatus ZQAddBlobSetToSlot(ZQBlobSet* set);       // 0, or -2 when every slot is taken
ZQStatus ZQRemoveBlobSetFromSlot(ZQBlobSet* set);  // 0, or -2 when no slot holds it

// The map entry of (id & 0x7FF); none when empty, when there is no map, or
// when the index is not below the map size.
ZQBlob* ZQGetBlob(ZQBlobId id);
// Frees an active blob's pixels (unless borrowed) and clears the record. 0.
ZQStatus ZQDeleteBlob(ZQBlob* blob);
// -5 when the entry is empty or outside the map; else ZQDeleteBlob on it (the
// entry keeps pointing at the cleared record).
ZQStatus ZQDeleteBlobById(std::uint16_t index);
ZQStatus ZQBlobDeleteHook();                                 // does nothing; 0
ZQStatus ZQBlobLoadHook(ZQBlob* blob, std::uint16_t flags);  // does nothing; 0

// --- drawing into the drawing plane ------------------------------------------------

// Clip modes: 0 none, 1 the drawing plane (the initial mode), 2 the clip
// rectangle (kept inside the drawing plane). Each stays until changed.
void ZQClipBlobsToScreen();
void ZQClipBlobsToRectangle(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height);
void ZQClipBlobsToRectangle(const ZQRect* rect);
void ZQNoBlobClipping();

// Trims `source` ({sx, sy, w, h} of the blob) and the place (x, y) to the
// clip area: 0 outside, 1 trimmed, 2 whole (always in clip mode 0). A blob
// that touches the area's left or top edge from outside is trimmed to a width
// or height of 0.
int _ClipBlob(const ZQPlane* target, ZQRect* source, std::int16_t* x, std::int16_t* y);

// Blob (id & 0x7FF) at (x, y) with `flags` (the id's own flags are not
// used) and alpha 0..256: -1 when the index is not below the map size, else
// as ZQDrawBlobPtr.
ZQStatus ZQDrawBlob(ZQBlobId id, std::int16_t x, std::int16_t y, std::uint16_t flags, std::uint16_t alpha);
// -1 for no blob, an inactive one or a drawing plane without pixels; -8 at a
// screen depth other than 16; else 0. Clipped by the clip mode unless the
// flags hold ZQBLOB_NOCLIP; even then nothing is written outside the plane.
ZQStatus ZQDrawBlobPtr(const ZQBlob* blob, std::int16_t x, std::int16_t y, std::uint16_t flags, std::uint16_t alpha);

struct ZQBlobListEntry {
  ZQBlobId id;  // flags included
  std::int16_t x;
  std::int16_t y;
};
// Draws the entries in order at alpha 256, each with its id's flags; an
// empty or inactive map entry draws nothing. -1 (earlier entries stay drawn)
// at an index not below the map size, -1 for a drawing plane without
// pixels, -8 at a depth other than 16; else 0.
ZQStatus ZQDrawBlobs(std::int16_t count, const ZQBlobListEntry* list);

// 1 when (px, py) lies on an opaque pixel of the blob drawn at (x, y), else
// 0. The bounds x..x + width and y..y + height are inclusive, but the column
// x + width and the row y + height hold no opaque pixel of a blob with a span
// list.
int ZQCheckForPointInBlob(ZQBlobId id, std::int16_t x, std::int16_t y, std::int16_t px, std::int16_t py);
