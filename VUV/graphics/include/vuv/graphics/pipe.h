// The graphics pipe: a display list. Drawing commands (blobs, fills,
// gradients, plane rectangles, rotated planes) are appended to a byte buffer
// during a frame and run in order, into whatever plane is the drawing plane
// then, when the owner flushes the pipe. A command that does not fit makes
// the pipe flush itself first, so drawing always follows the order of
// appending.
//
// Records are {u32 type, u32 size, payload}, little-endian, without gaps;
// coordinates i16 in the drawing plane; colours RGB565; alpha 0..256.
//   1 blob, 20 bytes: +8 u16 blob id or u32 blob reference; +12 u16 flags
//     (bit 0: the reference form); +14 x; +16 y; +18 u16 alpha
//   2 fill, 24: +8 u32 colour; +12 x; +14 y; +16 width; +18 height;
//     +20 u16 flags; +22 u16 alpha
//   3 rotated plane, 28: +8 u32 plane; +12 centre x; +14 centre y;
//     +16 u16 flags; +18 u16 alpha; +20 sine x 256; +22 cosine x 256;
//     +24 angle 0..255
//   4 plane rectangle, 28: +8 u32 plane; +12 source x; +14 source y;
//     +16 destination x; +18 destination y; +20 width; +22 height;
//     +24 u16 extra (kept, not used)
//   5 gradient, 28: +8 u32 top colour; +12 u32 bottom colour; +16 x; +18 y;
//     +20 width; +22 height; +24 u16 flags; +26 u16 alpha
// References stay 32 bits on a 64-bit host: a plane is held by its id and
// found again when the pipe runs; a blob record by its place in a list the
// pipe keeps until it is reset. A plane named by a queued command must stay
// loaded until the pipe is flushed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vuv/rect.h"
#include "vuv/status.h"

struct ZQBlob;

class ZQGraphicsPipe {
 public:
  explicit ZQGraphicsPipe(std::uint32_t capacity);
  ~ZQGraphicsPipe();
  ZQGraphicsPipe(const ZQGraphicsPipe&) = delete;
  ZQGraphicsPipe& operator=(const ZQGraphicsPipe&) = delete;

  // Empties the pipe without running it; 0.
  ZQStatus reset();
  // Runs every record in order (records of other types are stepped over by
  // their size), then resets; 0. A command that fails draws nothing and the
  // rest still run.
  ZQStatus flush();
  // The place for a record of `bytes`, flushing first when fewer are free
  // (with auto-flush on), or none: no room with auto-flush off, or a record
  // larger than the whole pipe.
  std::uint8_t* allocate(std::uint32_t bytes);

  // Each add answers 0 when the record was queued, -2 when there was no
  // room, and 0 without queuing for alpha 0, a plane id that names no active
  // plane, or an angle outside 0..255.
  // The id form: bit 0 of the flags is cleared (it marks the reference form).
  ZQStatus addBlob(std::uint16_t blobId, std::int16_t x, std::int16_t y, std::uint16_t flags, std::uint16_t alpha);
  ZQStatus addBlob(const ZQBlob* blob, std::int16_t x, std::int16_t y, std::uint16_t flags, std::uint16_t alpha);
  // A fill or gradient is clipped to the drawing plane when it runs; one
  // whose width or height (read as signed) is not positive draws nothing.
  ZQStatus addFill(std::uint16_t colour, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                   std::uint16_t flags, std::uint16_t alpha);
  ZQStatus addFill(std::uint16_t colour, const ZQRect* rect, std::uint16_t flags, std::uint16_t alpha);
  ZQStatus addGradientFill(std::uint16_t topColour, std::uint16_t bottomColour, std::int16_t x, std::int16_t y,
                           std::int16_t width, std::int16_t height, std::uint16_t flags, std::uint16_t alpha);
  ZQStatus addGradientFill(std::uint16_t topColour, std::uint16_t bottomColour, const ZQRect* rect, std::uint16_t flags,
                           std::uint16_t alpha);
  ZQStatus addPlaneRect(std::int16_t planeId, std::int16_t sx, std::int16_t sy, std::int16_t dx, std::int16_t dy,
                        std::int16_t width, std::int16_t height, std::uint16_t extra);
  ZQStatus addPlaneRect(std::int16_t planeId, const ZQRect* source, std::int16_t dx, std::int16_t dy);
  // Sine and cosine come from the angle table.
  ZQStatus addRotatedPlane(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY, std::uint16_t flags,
                           std::uint16_t alpha, std::int16_t angle);

  std::uint32_t capacity() const { return capacity_; }
  std::uint32_t freeBytes() const { return free_; }
  // Tests turn automatic flushing off to see the -2 answer; 1 after
  // construction.
  void setAutoFlush(std::uint8_t on) { autoFlush_ = on; }

 private:
  void run(const std::uint8_t* record, std::uint32_t type);

  std::unique_ptr<std::uint8_t[]> buffer_;
  std::uint32_t write_ = 0;  // offset of the next record
  std::uint32_t capacity_;
  std::uint32_t free_;
  std::uint8_t autoFlush_ = 1;
  std::vector<const ZQBlob*> blobs_;  // what reference-form records point at
};
