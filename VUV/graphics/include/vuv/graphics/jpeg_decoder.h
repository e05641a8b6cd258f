// The decoder of JPEG-style planes: baseline sequential JPEG (Huffman coded,
// 8-bit samples, Y Cb Cr at 4:2:0) in a container of the engine's own with
// no markers, no tables and no byte stuffing. The tables are the standard's
// example tables, the quantisation ones scaled by the container's quality.
//
// Container (little-endian):
//   0  u16  width in pixels
//   2  u16  height in pixels
//   4  u16  quality 1..100 (0 counts as 1, above 100 as 100)
//   6       entropy-coded data to the end: the blocks of every 16 x 16 MCU in
//           raster order (Y top-left, top-right, bottom-left, bottom-right,
//           Cb, Cr), one bit stream read from the most significant bit.
//
// The decoder never reads past the data it was given: bits beyond the end
// read as zeros, and corrupt data decodes to whatever it says without
// writing outside its blocks or the output.
#pragma once

#include <array>
#include <cstdint>

class ZQJpegDecoder {
 public:
  static constexpr std::uint32_t kHeaderLength = 6;

  // Reads the header of the `size` bytes at `data` and builds the tables.
  // 1 when the container has its header and a width and height that are
  // both nonzero; else 0 (nothing is reported).
  int init(const std::uint8_t* data, std::uint32_t size, std::uint16_t* width, std::uint16_t* height,
           std::uint32_t* headerLength);
  // Decodes every MCU of the data after the header into `output`, which
  // holds width x height RGB565 pixels in rows of exactly width pixels. 1;
  // 0 when either pointer is missing or init did not succeed.
  int decode(const std::uint8_t* entropyData, std::uint16_t* output);

  // One Huffman table: an 8-bit lookahead and the canonical code limits.
  struct HuffmanTable {
    std::array<std::uint16_t, 256> lookahead;  // code length << 8 | symbol; length 0: longer than 8 bits
    std::array<std::int32_t, 18> maxCode;      // the largest code of each length; -1 when none
    std::array<std::int32_t, 18> valueOffset;  // symbol index minus code, per length
    std::array<std::uint8_t, 256> symbols;
  };

 private:
  void buildTables();
  void refill();
  std::uint32_t peekBits(int n) const { return static_cast<std::uint32_t>(bits_ >> (64 - n)); }
  void skipBits(int n);
  int getBits(int n);
  int decodeSymbol(const HuffmanTable& table);
  void decodeBlock(std::int16_t* block, const HuffmanTable& dc, const HuffmanTable& ac, std::int32_t* predictor);
  void decodeMcu(std::uint16_t* pixels);

  std::uint16_t width_ = 0;
  std::uint16_t height_ = 0;
  int quality_ = 0;
  // Dequantisation multipliers for the IDCT, in natural order: luminance,
  // chrominance.
  std::array<std::array<std::int32_t, 64>, 2> multipliers_{};
  HuffmanTable dcLuminance_{}, acLuminance_{}, dcChrominance_{}, acChrominance_{};
  // Colour conversion: the red from Cr, the blue from Cb, and the two
  // green terms (16 fraction bits).
  std::array<std::int32_t, 256> crRed_{}, cbBlue_{}, crGreen_{}, cbGreen_{};
  std::array<std::int32_t, 3> predictors_{};
  std::uint64_t bits_ = 0;  // the next bits, from the most significant one
  int bitCount_ = 0;
  const std::uint8_t* position_ = nullptr;
  std::uint32_t bytesLeft_ = 0;
  std::uint32_t dataLength_ = 0;
  bool ready_ = false;
};
