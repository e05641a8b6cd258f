// The block decoder against hand-made blocks: every opcode's output and the
// bytes it takes from each stream (the decoder refuses a block with bytes
// left over, so one spare byte shows what an opcode consumed), and the ways
// a block can be malformed.
#include "vuv/graphics/decompress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using vuv::graphics::decompress;

void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

Bytes MakeBlock(const Bytes& actions, const Bytes& instructions, const Bytes& data, std::uint32_t unpacked) {
  Bytes b(28, 0);
  b[0] = 1;
  b[1] = 28;
  PutU32(b, 8, unpacked);
  PutU32(b, 12, static_cast<std::uint32_t>(actions.size()));
  PutU32(b, 16, static_cast<std::uint32_t>(instructions.size()));
  PutU32(b, 20, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), actions.begin(), actions.end());
  b.insert(b.end(), instructions.begin(), instructions.end());
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// The unpacked bytes, or nothing when the block is refused.
std::optional<Bytes> Unpack(const Bytes& block, std::size_t capacity) {
  Bytes out(capacity, 0xEE);
  std::int64_t n = decompress(block.data(), block.size(), out.data(), capacity);
  if (n < 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(n));
  return out;
}

struct OpCase {
  const char* what;
  Bytes actions, instructions, data, expected;
};

TEST(Decompress, EachOpcodeWritesAndConsumesWhatItShould) {
  const OpCase cases[] = {
      {"op 0: one data byte", {0}, {}, {7}, {7}},
      {"op 1 n>=3: n data bytes", {1, 3}, {}, {1, 2, 3}, {1, 2, 3}},
      {"op 1 n=1 and n=2: nothing", {1, 1, 1, 2, 0}, {}, {9}, {9}},
      {"op 1 0 m>=4: one data byte m times", {1, 0, 4}, {}, {5}, {5, 5, 5, 5}},
      {"op 1 0 m<4: two action bytes, no data", {1, 0, 3, 0}, {}, {8}, {8}},
      {"op 2 m>=3: m bytes from position p", {1, 4, 2, 3}, {0, 1}, {1, 2, 3, 4}, {1, 2, 3, 4, 2, 3, 4}},
      {"op 2 m<=2: big-endian count from the actions", {1, 3, 2, 2, 0, 5}, {0, 0}, {1, 2, 3}, {1, 2, 3, 1, 2, 3, 1, 2}},
      {"op 2 at pos-1: a run", {0, 2, 4}, {0, 0}, {6}, {6, 6, 6, 6, 6}},
      {"op 2 count 0: nothing", {0, 2, 0, 0, 0}, {0, 9}, {6}, {6}},
      {"op 3..255, op <= d: op bytes from d back", {1, 4, 3}, {4}, {1, 2, 3, 4}, {1, 2, 3, 4, 1, 2, 3}},
      {"op 3..255 with d = 0: nothing", {0, 3}, {0}, {1}, {1}},
  };
  for (const OpCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto size = static_cast<std::uint32_t>(c.expected.size());
    EXPECT_EQ(Unpack(MakeBlock(c.actions, c.instructions, c.data, size), size + 8), c.expected);
    // One byte more in a stream is one the opcodes did not take.
    Bytes more = c.instructions;
    more.push_back(0);
    EXPECT_FALSE(Unpack(MakeBlock(c.actions, more, c.data, size), size + 8));
    more = c.data;
    more.push_back(0);
    EXPECT_FALSE(Unpack(MakeBlock(c.actions, c.instructions, more, size), size + 8));
  }
}

// The near copies measured from far back: after `prefix` literal bytes, op
// with d copies `count` bytes from `distance` back.
TEST(Decompress, NearCopiesTakeCountAndDistanceFromOpAndD) {
  struct Row {
    int op, d, prefix, count, distance;
  } rows[] = {
      {200, 5, 311, 5, 311},                                 // op > d: d bytes from 511 - op
      {5, 200, 200, 5, 200},                                 // op <= d: op bytes from d
      {200, 200, 200, 200, 200}, {255, 254, 256, 254, 256},  // the nearest far copy
      {3, 2, 508, 2, 508},                                   // the farthest
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("op " + std::to_string(r.op) + " d " + std::to_string(r.d));
    Bytes prefix, actions;
    for (int k = 0; k < r.prefix; ++k) prefix.push_back(static_cast<std::uint8_t>(k * 37 + 11));
    for (int left = r.prefix; left > 0; left -= 200)
      actions.insert(actions.end(), {1, static_cast<std::uint8_t>(std::min(left, 200))});
    actions.push_back(static_cast<std::uint8_t>(r.op));
    Bytes expected = prefix;
    for (int k = 0; k < r.count; ++k)
      expected.push_back(expected[expected.size() - static_cast<std::size_t>(r.distance)]);
    const auto size = static_cast<std::uint32_t>(expected.size());
    EXPECT_EQ(Unpack(MakeBlock(actions, {static_cast<std::uint8_t>(r.d)}, prefix, size), size), expected);
  }
}

// Copies from a few bytes back repeat the bytes between, whatever the count
// and however much output follows: absolute copies at distances 1 to 20, and
// near copies at their shortest distances, each with room after it or at the
// end of the output.
TEST(Decompress, ShortDistanceCopiesRepeatTheirPeriod) {
  for (int distance = 1; distance <= 20; ++distance) {
    for (int count : {3, 5, 7, 8, 9, 13, 15, 16, 17, 31, 40, 100}) {
      for (int after : {0, 1, 20}) {
        SCOPED_TRACE("distance " + std::to_string(distance) + " count " + std::to_string(count) + " after " +
                     std::to_string(after));
        const int prefix = distance + 3;
        Bytes literals;
        for (int k = 0; k < prefix + after; ++k) literals.push_back(static_cast<std::uint8_t>(k * 37 + 11));
        Bytes expected(literals.begin(), literals.begin() + prefix);
        for (int k = 0; k < count; ++k) expected.push_back(expected[expected.size() - static_cast<std::size_t>(distance)]);
        expected.insert(expected.end(), literals.begin() + prefix, literals.end());
        Bytes actions{1, static_cast<std::uint8_t>(prefix), 2, static_cast<std::uint8_t>(count)};
        if (after >= 3) actions.insert(actions.end(), {1, static_cast<std::uint8_t>(after)});
        if (after == 1) actions.push_back(0);
        const Bytes position{0, static_cast<std::uint8_t>(prefix - distance)};
        const auto size = static_cast<std::uint32_t>(expected.size());
        EXPECT_EQ(Unpack(MakeBlock(actions, position, literals, size), size), expected);
        // The near form: op bytes from d back, op <= d.
        if (distance >= 3 && count <= distance) {
          expected.assign(literals.begin(), literals.begin() + prefix);
          for (int k = 0; k < count; ++k) expected.push_back(expected[expected.size() - static_cast<std::size_t>(distance)]);
          expected.insert(expected.end(), literals.begin() + prefix, literals.end());
          actions[2] = static_cast<std::uint8_t>(count);
          actions.erase(actions.begin() + 3);
          EXPECT_EQ(Unpack(MakeBlock(actions, {static_cast<std::uint8_t>(distance)}, literals, size), size), expected);
        }
      }
    }
  }
}

TEST(Decompress, RefusesMalformedBlocks) {
  const Bytes good = MakeBlock({1, 4, 2, 3}, {0, 1}, {1, 2, 3, 4}, 7);
  auto with = [&](std::size_t at, std::uint8_t v) {
    Bytes b = good;
    b[at] = v;
    return b;
  };
  struct Row {
    const char* what;
    Bytes block;
    std::size_t capacity;
  } rows[] = {
      {"shorter than a header", Bytes(good.begin(), good.begin() + 27), 7},
      {"format 2", with(0, 2), 7},
      {"header length 27", with(1, 27), 7},
      {"streams past the block's end", Bytes(good.begin(), good.end() - 1), 7},
      {"unpacked size above the capacity", good, 6},
      {"stream length near 2^32", with(15, 0xFF), 7},
      {"op 0 without a data byte", MakeBlock({0, 0}, {}, {1}, 2), 2},
      {"op 1 n=5 with 4 data bytes", MakeBlock({1, 5}, {}, {1, 2, 3, 4}, 5), 5},
      {"op 1 at the end of the actions", MakeBlock({0, 1}, {}, {1}, 1), 1},
      {"a run past the unpacked size", MakeBlock({1, 0, 10}, {}, {1}, 5), 16},
      {"op 2 from a position not yet written", MakeBlock({0, 2, 3}, {0, 1}, {1}, 4), 4},
      {"op 2 without its position", MakeBlock({0, 2, 3}, {0}, {1}, 4), 4},
      {"op 2 without its count", MakeBlock({0, 2, 1, 0}, {0, 0}, {1}, 4), 4},
      {"a near copy from before the start", MakeBlock({1, 3, 3}, {4}, {1, 2, 3}, 6), 6},
      {"a far copy from before the start", MakeBlock({1, 3, 200}, {5}, {1, 2, 3}, 8), 8},
      {"a near copy without its d", MakeBlock({1, 3, 3}, {}, {1, 2, 3}, 6), 6},
      {"output short of the unpacked size", MakeBlock({0}, {}, {1}, 2), 2},
      {"empty actions but bytes to unpack", MakeBlock({}, {}, {}, 5), 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_FALSE(Unpack(r.block, r.capacity));
  }
  EXPECT_EQ(Unpack(MakeBlock({}, {}, {}, 0), 0), Bytes{});
  EXPECT_EQ(Unpack(good, 7), (Bytes{1, 2, 3, 4, 2, 3, 4}));
}

TEST(Decompress, WritesNothingPastTheUnpackedSize) {
  // A copy long enough for the decoder's wide copies, into a larger buffer.
  Bytes data;
  for (int k = 0; k < 40; ++k) data.push_back(static_cast<std::uint8_t>(k));
  const Bytes block = MakeBlock({1, 40, 40, 40}, {40, 40}, data, 120);
  Bytes out(140, 0xEE);
  ASSERT_EQ(decompress(block.data(), block.size(), out.data(), out.size()), 120);
  for (std::size_t k = 0; k < 120; ++k) EXPECT_EQ(out[k], k % 40) << k;
  for (std::size_t k = 120; k < out.size(); ++k) EXPECT_EQ(out[k], 0xEE) << k;
}

}  // namespace
