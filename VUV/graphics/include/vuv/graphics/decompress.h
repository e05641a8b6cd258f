// The compressed block that blob sets and indexed planes store their bytes
// in: an LZ77 variant over three byte streams (actions, instructions, data).
//
// Block layout (header little-endian, 16-bit values inside the streams
// big-endian):
//    0  u8   format, 1
//    1  u8   header length, 28: the action stream starts here
//    2  6 bytes not read (written as 1, 0, 31, 0, 0, 0)
//    8  u32  unpacked size
//   12  u32  action stream length
//   16  u32  instruction stream length
//   20  u32  data stream length
//   24  u32  0
//   then the action, instruction and data streams, back to back.
// Actions (op is one action byte):
//   0        one data byte
//   1 n      n >= 3: n data bytes; 1 or 2: nothing; 0 m: m >= 4 repeats of
//            one data byte, m < 4 nothing
//   2 m      a big-endian u16 position p from the instructions; count m when
//            m >= 3, else a big-endian u16 from the actions; copies count
//            bytes from output offset p
//   3..255   d, one instruction byte: op <= d copies op bytes from d back,
//            op > d copies d bytes from 511 - op back
// Copies run upwards one byte at a time, so an overlapping source repeats.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vuv::graphics {

constexpr std::size_t kBlockHeaderLength = 28;

// What a block's header says, once it has been checked against the block:
// format 1, a header length of at least 28, streams inside the block.
struct BlockHeader {
  std::uint32_t headerLength;
  std::uint32_t unpackedSize;
  std::uint32_t actionLength;
  std::uint32_t instructionLength;
  std::uint32_t dataLength;
};
// False when the `length` bytes cannot hold such a header and its streams.
bool ReadBlockHeader(const std::uint8_t* block, std::size_t length, BlockHeader* header);

// Unpacks the `length` bytes of `block` into `out` and answers the unpacked
// size. -1 for a malformed block, which may have written part of `out`: a
// bad header, an unpacked size above `capacity`, a read past the end of a
// stream, a write past the unpacked size, a copy from before the start of
// the output or from bytes not yet written, output that stops short of the
// unpacked size, or bytes left over in a stream.
std::int64_t decompress(const std::uint8_t* block, std::size_t length, std::uint8_t* out, std::size_t capacity);

}  // namespace vuv::graphics
