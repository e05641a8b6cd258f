// The three-stream block decoder. Every read is checked against its own
// stream and every write against the unpacked size, so a malformed block is
// refused rather than trusted; the copies themselves are wide where the
// buffers leave room for it.
#include "vuv/graphics/decompress.h"

#include <cstring>

namespace vuv::graphics {
namespace {

constexpr std::uint8_t kFormat = 1;
constexpr std::size_t kChunk = 16;

std::uint32_t U32LE(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::size_t U16BE(const std::uint8_t* p) { return static_cast<std::size_t>(p[0]) << 8 | p[1]; }

// Eight bytes read whole, then written.
inline void Move8(std::uint8_t* to, const std::uint8_t* from) {
  std::uint64_t v;
  std::memcpy(&v, from, 8);
  std::memcpy(to, &v, 8);
}

// Copies `count` bytes from `from` to `to` upwards, so that a source that
// overlaps what it writes repeats its bytes. When both have a chunk of room
// past the count it copies whole chunks no longer than the distance the
// source lies `apart` (behind the destination, or in another buffer): the
// bytes written past the count are rewritten later, and a source behind the
// destination only ever reads bytes already written for the bytes it keeps. A
// source nearer than 8 bytes behind is moved as 8 bytes when it does not
// overlap, and otherwise repeats a short period: after its first bytes, 8 at
// a time from a whole number of periods back, 8 or more, which hold the same
// bytes.
inline void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t count, std::size_t toRoom,
                      std::size_t fromRoom, std::size_t apart) {
  if (count + kChunk <= toRoom && count + kChunk <= fromRoom) {
    if (apart >= kChunk) {
      for (std::size_t k = 0; k < count; k += kChunk) std::memcpy(to + k, from + k, kChunk);
      return;
    }
    if (apart >= 8 || count <= apart) {
      for (std::size_t k = 0; k < count; k += 8) Move8(to + k, from + k);
      return;
    }
    if (apart > 0) {
      const std::size_t back = (8 + apart - 1) / apart * apart;
      std::size_t k = 0;
      for (; k < back && k < count; ++k) to[k] = from[k];
      for (; k < count; k += 8) Move8(to + k, to + k - back);
      return;
    }
  }
  // Near the end: whole chunks inside the count, then single bytes.
  std::size_t k = 0;
  if (apart >= kChunk) {
    for (; k + kChunk <= count; k += kChunk) std::memcpy(to + k, from + k, kChunk);
  } else if (apart >= 8) {
    for (; k + 8 <= count; k += 8) Move8(to + k, from + k);
  }
  for (; k < count; ++k) to[k] = from[k];
}

// Writes `count` copies of `value`; whole chunks when there is a chunk of
// room past the count, as above.
inline void FillBytes(std::uint8_t* to, std::uint8_t value, std::size_t count, std::size_t room) {
  if (count + kChunk <= room) {
    std::uint8_t chunk[kChunk];
    std::memset(chunk, value, kChunk);
    for (std::size_t k = 0; k < count; k += kChunk) std::memcpy(to + k, chunk, kChunk);
    return;
  }
  std::memset(to, value, count);
}

}  // namespace

bool ReadBlockHeader(const std::uint8_t* block, std::size_t length, BlockHeader* header) {
  if (!block || length < kBlockHeaderLength || block[0] != kFormat || block[1] < kBlockHeaderLength) return false;
  BlockHeader h{block[1], U32LE(block + 8), U32LE(block + 12), U32LE(block + 16), U32LE(block + 20)};
  const std::uint64_t end =
      static_cast<std::uint64_t>(h.headerLength) + h.actionLength + h.instructionLength + h.dataLength;
  if (end > length) return false;
  *header = h;
  return true;
}

std::int64_t decompress(const std::uint8_t* block, std::size_t length, std::uint8_t* out, std::size_t capacity) {
  BlockHeader h{};
  if (!ReadBlockHeader(block, length, &h) || h.unpackedSize > capacity || (!out && h.unpackedSize)) return -1;
  const std::uint8_t* a = block + h.headerLength;
  const std::uint8_t* const aEnd = a + h.actionLength;
  const std::uint8_t* in = aEnd;
  const std::uint8_t* const inEnd = in + h.instructionLength;
  const std::uint8_t* d = inEnd;
  const std::uint8_t* const dEnd = d + h.dataLength;
  const std::uint8_t* const blockEnd = block + length;
  std::uint8_t* o = out;
  std::uint8_t* const oEnd = out + h.unpackedSize;

  while (a < aEnd) {
    const unsigned op = *a++;
    if (op >= 3) {
      // A near copy: never overlapping, since the distance is at least the
      // count in both forms.
      if (in == inEnd) return -1;
      const unsigned v = *in++;
      const std::size_t count = op <= v ? op : v;
      const std::size_t distance = op <= v ? v : 511 - op;
      if (count == 0) continue;
      if (distance > static_cast<std::size_t>(o - out) || count > static_cast<std::size_t>(oEnd - o)) return -1;
      const auto room = static_cast<std::size_t>(oEnd - o);
      CopyBytes(o, o - distance, count, room, room + distance, distance);
      o += count;
    } else if (op == 0) {
      if (d == dEnd || o == oEnd) return -1;
      *o++ = *d++;
    } else if (op == 1) {
      if (a == aEnd) return -1;
      const unsigned n = *a++;
      if (n >= 3) {
        if (n > static_cast<std::size_t>(dEnd - d) || n > static_cast<std::size_t>(oEnd - o)) return -1;
        CopyBytes(o, d, n, static_cast<std::size_t>(oEnd - o), static_cast<std::size_t>(blockEnd - d), kChunk);
        o += n, d += n;
      } else if (n == 0) {
        if (a == aEnd) return -1;
        const unsigned m = *a++;
        if (m >= 4) {
          if (d == dEnd || m > static_cast<std::size_t>(oEnd - o)) return -1;
          FillBytes(o, *d++, m, static_cast<std::size_t>(oEnd - o));
          o += m;
        }
      }
    } else {
      // A copy from an absolute position; it may overlap.
      if (a == aEnd || inEnd - in < 2) return -1;
      const unsigned m = *a++;
      const std::size_t p = U16BE(in);
      in += 2;
      std::size_t count = m;
      if (m <= 2) {
        if (aEnd - a < 2) return -1;
        count = U16BE(a);
        a += 2;
      }
      if (count == 0) continue;
      if (p >= static_cast<std::size_t>(o - out) || count > static_cast<std::size_t>(oEnd - o)) return -1;
      const std::size_t distance = static_cast<std::size_t>(o - out) - p;
      if (distance == 1) {
        FillBytes(o, out[p], count, static_cast<std::size_t>(oEnd - o));
      } else {
        const auto room = static_cast<std::size_t>(oEnd - o);
        CopyBytes(o, out + p, count, room, room + distance, distance);
      }
      o += count;
    }
  }
  if (o != oEnd || in != inEnd || d != dEnd) return -1;
  return h.unpackedSize;
}

}  // namespace vuv::graphics
