// ZQJpegDecoder: the tables, the bit stream, Huffman decoding of the blocks,
// and the colour conversion of each MCU into RGB565.
#include "vuv/graphics/jpeg_decoder.h"

#include <algorithm>
#include <cstring>

#include "jpeg_internal.h"

namespace {

namespace jpeg = vuv::graphics::jpeg;

constexpr int kLookaheadBits = 8;
constexpr int kMaxCodeLength = 16;
constexpr int kScaleBits = 16;
constexpr std::int32_t kOneHalf = 1 << (kScaleBits - 1);

constexpr std::int32_t Fix(double x) { return static_cast<std::int32_t>(x * (1 << kScaleBits) + 0.5); }

std::uint16_t ReadU16LE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void BuildHuffman(const jpeg::HuffmanSpec& spec, ZQJpegDecoder::HuffmanTable& t) {
  t.lookahead.fill(0);
  t.maxCode.fill(-1);
  t.valueOffset.fill(0);
  t.symbols.fill(0);
  int index = 0, code = 0;
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    int count = spec.counts[static_cast<std::size_t>(length - 1)];
    t.valueOffset[static_cast<std::size_t>(length)] = index - code;
    for (int i = 0; i < count; ++i, ++index, ++code) {
      std::uint8_t symbol = spec.symbols[index];
      t.symbols[static_cast<std::size_t>(index)] = symbol;
      if (length <= kLookaheadBits) {
        // Every 8-bit value that starts with this code.
        int shift = kLookaheadBits - length;
        for (int fill = 0; fill < (1 << shift); ++fill) {
          t.lookahead[static_cast<std::size_t>((code << shift) | fill)] =
              static_cast<std::uint16_t>(length << 8 | symbol);
        }
      }
    }
    if (count) t.maxCode[static_cast<std::size_t>(length)] = code - 1;
    code <<= 1;
  }
  // A sentinel that ends the slow search at 17 bits.
  t.maxCode[17] = 0x7FFFFFFF;
}

// The signed value of `bits` read as `size` bits of a coefficient.
int Extend(int bits, int size) { return bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits; }

// A sample plus a colour term, limited to 0..255, as the colour's 8 bits.
inline std::int16_t Limit(std::int16_t sample, std::int16_t term) {
  return std::clamp(static_cast<std::int16_t>(sample + term), std::int16_t{0}, std::int16_t{255});
}

}  // namespace

int ZQJpegDecoder::init(const std::uint8_t* data, std::uint32_t size, std::uint16_t* width, std::uint16_t* height,
                        std::uint32_t* headerLength) {
  ready_ = false;
  if (!data || size < kHeaderLength) return 0;
  width_ = ReadU16LE(data);
  height_ = ReadU16LE(data + 2);
  quality_ = std::clamp(static_cast<int>(static_cast<std::int16_t>(ReadU16LE(data + 4))), 1, 100);
  if (!width_ || !height_) return 0;
  if (width) *width = width_;
  if (height) *height = height_;
  if (headerLength) *headerLength = kHeaderLength;
  dataLength_ = size - kHeaderLength;
  buildTables();
  ready_ = true;
  return 1;
}

void ZQJpegDecoder::buildTables() {
  const std::array<std::uint8_t, 64>* bases[2] = {&jpeg::kLuminanceQuantisation, &jpeg::kChrominanceQuantisation};
  for (std::size_t t = 0; t < 2; ++t) {
    for (std::size_t i = 0; i < 64; ++i) {
      std::int32_t q = jpeg::ScaledQuantisation((*bases[t])[i], quality_);
      // The transform's scale factors (14 bits) folded in, keeping 2 bits.
      multipliers_[t][i] = (q * jpeg::kTransformScales[i] + (1 << 11)) >> 12;
    }
  }
  BuildHuffman(jpeg::kDcLuminance, dcLuminance_);
  BuildHuffman(jpeg::kAcLuminance, acLuminance_);
  BuildHuffman(jpeg::kDcChrominance, dcChrominance_);
  BuildHuffman(jpeg::kAcChrominance, acChrominance_);
  for (int i = 0; i < 256; ++i) {
    std::int32_t x = i - 128;
    auto at = static_cast<std::size_t>(i);
    crRed_[at] = (Fix(1.40200) * x + kOneHalf) >> kScaleBits;
    cbBlue_[at] = (Fix(1.77200) * x + kOneHalf) >> kScaleBits;
    crGreen_[at] = -Fix(0.71414) * x;
    cbGreen_[at] = -Fix(0.34414) * x + kOneHalf;
  }
}

void ZQJpegDecoder::refill() {
  // Whole bytes while they fit; past the end of the data, zero bits.
  while (bitCount_ <= 56) {
    std::uint64_t byte = 0;
    if (bytesLeft_) {
      byte = *position_++;
      --bytesLeft_;
    }
    bits_ |= byte << (56 - bitCount_);
    bitCount_ += 8;
  }
}

inline void ZQJpegDecoder::skipBits(int n) {
  bits_ <<= n;
  bitCount_ -= n;
}

inline int ZQJpegDecoder::getBits(int n) {
  if (bitCount_ < n) refill();
  int v = static_cast<int>(peekBits(n));
  skipBits(n);
  return v;
}

inline int ZQJpegDecoder::decodeSymbol(const HuffmanTable& t) {
  if (bitCount_ < kMaxCodeLength + 1) refill();
  std::uint16_t look = t.lookahead[peekBits(kLookaheadBits)];
  if (int length = look >> 8) {
    skipBits(length);
    return look & 0xFF;
  }
  int length = kLookaheadBits + 1;
  std::int32_t code = static_cast<std::int32_t>(peekBits(length));
  while (code > t.maxCode[static_cast<std::size_t>(length)]) {
    ++length;
    code = static_cast<std::int32_t>(peekBits(length));
  }
  skipBits(length);
  // Longer than any code: the symbol 0.
  if (length > kMaxCodeLength) return 0;
  return t.symbols[static_cast<std::size_t>((code + t.valueOffset[static_cast<std::size_t>(length)]) & 0xFF)];
}

void ZQJpegDecoder::decodeBlock(std::int16_t* block, const HuffmanTable& dc, const HuffmanTable& ac,
                                std::int32_t* predictor) {
  // The DC tables hold sizes 0..11 only.
  int size = decodeSymbol(dc);
  int difference = size ? Extend(getBits(size), size) : 0;
  // Wraps rather than overflows on images too large for real data.
  *predictor =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(*predictor) + static_cast<std::uint32_t>(difference));
  block[0] = static_cast<std::int16_t>(*predictor);
  for (int k = 1; k < 64; ++k) {
    int rs = decodeSymbol(ac);
    int run = rs >> 4;
    int s = rs & 15;
    if (s) {
      k += run;
      int value = Extend(getBits(s), s);
      // A run past the block's end ends it.
      if (k > 63) break;
      block[jpeg::kNaturalOrder[static_cast<std::size_t>(k)]] = static_cast<std::int16_t>(value);
    } else {
      if (run != 15) break;
      k += 15;
    }
  }
}

void ZQJpegDecoder::decodeMcu(std::uint16_t* pixels) {
  alignas(16) std::int16_t blocks[6][64];
  alignas(16) std::uint8_t luma[16 * 16];
  alignas(16) std::uint8_t cb[64], cr[64];
  std::memset(blocks, 0, sizeof blocks);
  for (int b = 0; b < 4; ++b) decodeBlock(blocks[b], dcLuminance_, acLuminance_, &predictors_[0]);
  decodeBlock(blocks[4], dcChrominance_, acChrominance_, &predictors_[1]);
  decodeBlock(blocks[5], dcChrominance_, acChrominance_, &predictors_[2]);
  for (int b = 0; b < 4; ++b) {
    jpeg::InverseTransform(blocks[b], multipliers_[0].data(), luma + (b >> 1) * 128 + (b & 1) * 8, 16);
  }
  jpeg::InverseTransform(blocks[4], multipliers_[1].data(), cb, 8);
  jpeg::InverseTransform(blocks[5], multipliers_[1].data(), cr, 8);
  // Each chroma sample serves the 2 x 2 pixels it covers: its three colour
  // terms spread over a row's 16 pixels, then each pixel's channels are its
  // sample plus the term, limited, in 16-bit lanes the compiler vectorises.
  // Every sum lies within -256..511, well inside the lanes.
  for (int cy = 0; cy < 8; ++cy) {
    std::int16_t rTerm[16], gTerm[16], bTerm[16];
    for (int cx = 0; cx < 8; ++cx) {
      const auto blue = static_cast<std::size_t>(cb[cy * 8 + cx]), red = static_cast<std::size_t>(cr[cy * 8 + cx]);
      rTerm[2 * cx] = rTerm[2 * cx + 1] = static_cast<std::int16_t>(crRed_[red]);
      gTerm[2 * cx] = gTerm[2 * cx + 1] = static_cast<std::int16_t>((cbGreen_[blue] + crGreen_[red]) >> kScaleBits);
      bTerm[2 * cx] = bTerm[2 * cx + 1] = static_cast<std::int16_t>(cbBlue_[blue]);
    }
    for (int dy = 0; dy < 2; ++dy) {
      const std::uint8_t* samples = luma + (cy * 2 + dy) * 16;
      std::uint16_t* row = pixels + (cy * 2 + dy) * 16;
      for (int x = 0; x < 16; ++x) {
        const auto y = static_cast<std::int16_t>(samples[x]);
        const std::int16_t r = Limit(y, rTerm[x]), g = Limit(y, gTerm[x]), b = Limit(y, bTerm[x]);
        row[x] = static_cast<std::uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
      }
    }
  }
}

int ZQJpegDecoder::decode(const std::uint8_t* entropyData, std::uint16_t* output) {
  if (!entropyData || !output || !ready_) return 0;
  position_ = entropyData;
  bytesLeft_ = dataLength_;
  bits_ = 0;
  bitCount_ = 0;
  predictors_.fill(0);
  const int columns = (width_ + 15) / 16, rows = (height_ + 15) / 16;
  alignas(16) std::uint16_t mcu[16 * 16];
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      decodeMcu(mcu);
      // The parts of the MCU inside the image.
      int x = column * 16, y = row * 16;
      int w = std::min(16, width_ - x), h = std::min(16, height_ - y);
      for (int r = 0; r < h; ++r) {
        std::memcpy(output + static_cast<std::size_t>(y + r) * width_ + static_cast<std::size_t>(x), mcu + r * 16,
                    static_cast<std::size_t>(w) * sizeof(std::uint16_t));
      }
    }
  }
  return 1;
}
