// The compressor against the engine's decoder on random and structured
// bytes, with the copy forms it uses; the blob-set writer's span lists,
// its refusals, and its sets read back by the engine's loader.
#include "pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "vuv/app.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/decompress.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes from 0 to alphabet - 1, so alphabet must be at least 1. The callers share one generator:
// adding or moving a call changes the bytes of those after it.
Bytes Random(std::mt19937& random, std::size_t size, int alphabet) {
  Bytes b(size);
  for (auto& v : b) v = static_cast<std::uint8_t>(random() % static_cast<unsigned>(alphabet));
  return b;
}

// A chunk of `period` random bytes repeated up to `size`: copies at exactly
// that distance.
Bytes Periodic(std::mt19937& random, std::size_t size, std::size_t period) {
  // The period must not be 0, as it divides below. With period 3, byte 7 is chunk[1], the same as
  // byte 4.
  Bytes chunk = Random(random, period, 256), b;
  while (b.size() < size) b.push_back(chunk[b.size() % period]);
  return b;
}

// How often each form appears in a block's actions.
std::map<std::string, int> Forms(const Bytes& block) {
  vuv::graphics::BlockHeader h{};
  // The ASSERT macros need a function returning void, so this one can only use EXPECT and goes on
  // after a failure.
  EXPECT_TRUE(vuv::graphics::ReadBlockHeader(block.data(), block.size(), &h));
  const std::uint8_t* a = block.data() + h.headerLength;
  const std::uint8_t* in = a + h.actionLength;
  // The actions end where the input bytes begin. Each branch must step over exactly the action
  // bytes that belong to its op, or the rest of them would be counted as ops.
  const std::uint8_t* end = in;
  std::map<std::string, int> forms;
  while (a < end) {
    const unsigned op = *a++;
    if (op == 0) {
      ++forms["literal"];
    } else if (op == 1) {
      // A count of 0 is an escape: it marks a run, with one more action byte after it.
      const unsigned n = *a++;
      if (n == 0) {
        a++;
        ++forms["run"];
      } else {
        ++forms["literal"];
      }
    } else if (op == 2) {
      in += 2;
      // A length byte of 0, 1 or 2 has two further action bytes behind it; a larger one stands
      // alone.
      if (*a++ <= 2) a += 2;
      ++forms["absolute"];
    } else {
      // Ops from 3 up are told apart by their operand byte: op 5 with byte 40 counts as near, op
      // 50 with byte 40 as far.
      ++forms[op <= *in++ ? "near" : "far"];
    }
  }
  return forms;
}

TEST(CompressBlock, RoundTripsThroughTheEngineDecoder) {
  std::mt19937 random(7);
  SCOPED_TRACE("seed 7");
  // 70000 bytes go beyond 65536, so the repeats planted below lie at positions that 16 bits cannot
  // hold.
  Bytes farRepeats = Random(random, 70000, 256);
  // Bytes past 64 KiB that repeat bytes from its start, and ones from 300 back.
  for (std::size_t i = 66000; i < 67000; ++i) farRepeats[i] = farRepeats[i - 66000];
  for (std::size_t i = 68000; i < 68300; ++i) farRepeats[i] = farRepeats[i - 300];
  std::vector<vuvpack::Sprite> art = vuvpack::GeneratedSprites(0);
  Bytes pixels;
  for (const auto& s : art) {
    // One byte per pixel, made of the low three bits of green and the upper five of blue:
    // 0xFFFFD040 gives 0x08. Equal pixels stay equal, so flat areas of the art still repeat.
    for (std::uint32_t p : s.pixels) pixels.push_back(static_cast<std::uint8_t>(p >> 3));
  }
  // The rows draw from the generator in order, so a new Random or Periodic row changes the data of
  // the ones below it. Periods 255 and 256 lie on either side of the largest value a byte holds.
  struct Row {
    std::string what;
    Bytes bytes;
  } rows[] = {
      {"empty", {}},
      {"one byte", {42}},
      {"two bytes", {1, 2}},
      {"random", Random(random, 5000, 256)},
      {"four symbols", Random(random, 100000, 4)},
      {"one byte repeated past 64 KiB", Bytes(200000, 9)},
      {"period 1", Periodic(random, 3000, 1)},
      {"period 2", Periodic(random, 3000, 2)},
      {"period 3", Periodic(random, 3000, 3)},
      {"period 9", Periodic(random, 3000, 9)},
      {"period 20", Periodic(random, 3000, 20)},
      {"period 255", Periodic(random, 3000, 255)},
      {"period 256", Periodic(random, 3000, 256)},
      {"period 400", Periodic(random, 3000, 400)},
      {"period 508", Periodic(random, 3000, 508)},
      {"period 509", Periodic(random, 3000, 509)},
      {"period 5000 past 64 KiB", Periodic(random, 90000, 5000)},
      {"far repeats past 64 KiB", farRepeats},
      {"drawn art", pixels},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const Bytes block = vuvpack::CompressBlock(r.bytes);
    // The spare byte gives the empty row a real buffer, since data() of an empty vector may be
    // null. The decoder is still told the true size.
    Bytes out(r.bytes.size() + 1, 0);
    ASSERT_EQ(vuv::graphics::decompress(block.data(), block.size(), out.data(), r.bytes.size()),
              static_cast<std::int64_t>(r.bytes.size()));
    out.resize(r.bytes.size());
    ASSERT_EQ(out, r.bytes);
  }
}

// A 256-colour picture as a photograph gives it: smooth light with grain,
// each pixel of three bits of red and green and two of blue.
Bytes Photograph(std::mt19937& random, int width, int height) {
  // The standard fixes the output of mt19937 but not how normal_distribution uses it, so the
  // picture for a seed can differ between standard libraries. Compare it with bounds, not with
  // stored bytes.
  std::normal_distribution<double> grain(0.0, 24.0);
  // Without the clamp a value above 255 would spill into the next channel's bits: 300 at 3 bits
  // would give 9, where 7 is the most that fits.
  auto level = [](double v, int bits) { return static_cast<int>(std::clamp(v, 0.0, 255.0)) >> (8 - bits); };
  Bytes b;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // One grain value serves all three channels, so it changes the pixel's lightness more than
      // its hue.
      const double t = static_cast<double>(y) / height, n = grain(random);
      const double r = 90 + 120 * t + n, g = 140 + 60 * std::sin(x * 0.05) + n, bl = 230 - 150 * t + n;
      // Levels 6, 5 and 2 pack to 192 + 20 + 2 = 214.
      b.push_back(static_cast<std::uint8_t>(level(r, 3) << 5 | level(g, 3) << 2 | level(bl, 2)));
    }
  }
  return b;
}

// The block of literals alone: op 1 n per 255 bytes or fewer (op 0 per byte
// for one or two).
std::size_t LiteralSize(std::size_t size) {
  // For 600 bytes: two full groups take 4 action bytes and the remaining 90 take 2, so with the
  // 28-byte header the block is 634 bytes.
  std::size_t actions = size / 255 * 2;
  const std::size_t rest = size % 255;
  // A rest of 1 or 2 costs one op 0 for each byte, and a rest of 0 costs nothing: 256 bytes need 2
  // + 1 actions.
  actions += rest >= 3 ? 2 : rest;
  return 28 + actions + size;
}

// Matches pay for themselves: no block is larger than its literals alone,
// and on data with little to repeat the block is no larger either.
TEST(CompressBlock, IsNeverLargerThanItsLiterals) {
  std::mt19937 random(23);
  SCOPED_TRACE("seed 23");
  struct Row {
    std::string what;
    Bytes bytes;
  } rows[] = {
      {"a photograph of 240 x 320", Photograph(random, 240, 320)},
      {"a small photograph", Photograph(random, 40, 30)},
      {"random bytes", Random(random, 76800, 256)},
      {"random of 16 symbols", Random(random, 20000, 16)},
      {"random of 64 symbols", Random(random, 20000, 64)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    for (bool lazy : {true, false}) {
      const Bytes block = vuvpack::CompressBlock(r.bytes, {64, lazy});
      // Equality passes, since data without a worthwhile repeat can do no better than its
      // literals.
      EXPECT_LE(block.size(), LiteralSize(r.bytes.size())) << (lazy ? "lazy" : "greedy");
      Bytes out(r.bytes.size(), 0);
      vuv::graphics::decompress(block.data(), block.size(), out.data(), r.bytes.size());
      EXPECT_EQ(out, r.bytes);
    }
  }
}

TEST(CompressBlock, UsesEachCopyFormWhereItPays) {
  std::mt19937 random(11);
  // Past 64 KiB, where no absolute copy reaches, repeats from 40 and 300
  // back can only be near and far copies.
  auto beyond = [&](std::size_t period) {
    // 66000 is above 65536, so the repeats start past the limit. Their chunk is drawn separately,
    // which leaves the random bytes in front with hardly anything to match it.
    Bytes b = Random(random, 66000, 256);
    const Bytes repeats = Periodic(random, 3000, period);
    b.insert(b.end(), repeats.begin(), repeats.end());
    return b;
  };
  struct Row {
    const char* what;
    Bytes bytes;
    const char* form;
  } rows[] = {
      {"a run", Bytes(100, 3), "run"},
      {"repeats 40 back past 64 KiB", beyond(40), "near"},
      {"repeats 300 back past 64 KiB", beyond(300), "far"},
      {"repeats 1000 back", Periodic(random, 5000, 1000), "absolute"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Indexing the map gives 0 for a form that never occurred, so its absence fails the check
    // instead of throwing. Other forms may appear in the same block.
    EXPECT_GT(Forms(vuvpack::CompressBlock(r.bytes))[r.form], 0);
  }
}

TEST(SpanList, AlternatesAcrossRowsAndSplitsLongRuns) {
  // The runs alternate, beginning with a transparent one, and a final 0 ends the list. They do not
  // join across rows: in T O / O T the first row gives 1 1, then 0 says that the second starts
  // without transparent pixels, and 1 1 follows.
  constexpr std::uint32_t O = 0xFF000000u, T = 0;
  // A run is a single byte, so 300 opaque pixels become 255 and 45 with a transparent run of 0
  // between them to keep the alternation.
  struct Row {
    const char* what;
    int width, height;
    std::vector<std::uint32_t> pixels;
    Bytes spans;
  } rows[] = {
      {"transparent then opaque", 3, 1, {T, O, O}, {1, 2, 0}},
      {"a row starting opaque", 2, 1, {O, T}, {0, 1, 1, 0}},
      {"the state carried into the next row", 2, 2, {T, O, T, O}, {1, 1, 1, 1, 0}},
      {"a 0 run where a row starts in the other state", 2, 2, {T, O, O, T}, {1, 1, 0, 1, 1, 0}},
      {"alpha 127 is transparent, 128 opaque", 2, 1, {0x7F000000u, 0x80000000u}, {1, 1, 0}},
      {"a run of 300", 300, 1, std::vector<std::uint32_t>(300, O), {0, 255, 0, 45, 0}},
      {"an empty sprite", 0, 0, {}, {0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(vuvpack::SpanList({0, r.width, r.height, r.pixels}), r.spans);
  }
}

TEST(WriteBlobSet, RefusesWhatTheFormatCannotHold) {
  // Valid by itself, so the row that holds it twice can fail only for the repeated id. The other
  // rows likewise break one rule each: the last has 256 x 257 = 65792 opaque pixels.
  const vuvpack::Sprite ok{1, 2, 1, {0xFF000000u, 0xFF000000u}};
  struct Row {
    const char* what;
    std::vector<vuvpack::Sprite> sprites;
  } rows[] = {
      {"id 2048", {{2048, 1, 1, {0}}}},
      {"a negative id", {{-1, 1, 1, {0}}}},
      {"an id used twice", {ok, ok}},
      {"pixels that do not match the size", {{1, 2, 2, {0}}}},
      {"more than 65535 opaque pixels", {{1, 256, 257, std::vector<std::uint32_t>(256 * 257, 0xFF000000u)}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::string error;
    EXPECT_FALSE(vuvpack::WriteBlobSet(r.sprites, {}, &error));
    // Some reason must be given, but its wording is left free.
    EXPECT_FALSE(error.empty());
  }
}

// The sets read back by the engine: the same sizes and opaque pixels, and
// colours exact while the set has at most 256 of them.
TEST(WriteBlobSet, TheEngineLoadsWhatItWrites) {
  // Set before the blobs are started, and large enough for ids 0 to 2047, the highest the writer
  // accepts.
  vuv::AppDescription().blobMapSize = 2048;
  ASSERT_EQ(ZQStartGraphicsBlob(), 0);
  std::vector<vuvpack::Sprite> drawn = vuvpack::GeneratedSprites(100);
  // Picked by position: a sprite added near the end of GeneratedSprites changes which four these
  // are, and which one the erase below removes.
  std::vector<vuvpack::Sprite> few(drawn.end() - 4, drawn.end());
  few.erase(few.begin() + 1);  // the banner's gradient has too many colours
  // Fully opaque, so the set has a sprite for the option that leaves out span lists. Its id must
  // differ from the others', as the writer refuses duplicates.
  few.push_back({7, 3, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF808080u}});
  struct Row {
    const char* what;
    std::vector<vuvpack::Sprite> sprites;
    vuvpack::BlobSetOptions options;
    bool exactColours;
  } rows[] = {
      {"drawn art, cut to 256 colours", drawn, {}, false},
      {"few colours, compressed", few, {}, true},
      {"few colours, raw, opaque sprites without span lists", few, {false, true}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::string error;
    std::optional<Bytes> set = vuvpack::WriteBlobSet(r.sprites, r.options, &error);
    ASSERT_TRUE(set) << error;
    // Declared after set, so it is destroyed first and the bytes it was loaded from outlive it. It
    // also goes at the end of each pass, before the next row loads the same ids.
    ZQBlobSet loaded;
    ASSERT_EQ(loaded.loadFromMemory(set->data(), static_cast<std::uint32_t>(set->size()), 0), 0);
    ASSERT_EQ(loaded.count(), static_cast<std::int16_t>(r.sprites.size()));
    for (std::size_t i = 0; i < r.sprites.size(); ++i) {
      const vuvpack::Sprite& s = r.sprites[i];
      const ZQBlob& b = loaded.blobs()[i];
      ASSERT_EQ(b.width, s.width);
      ASSERT_EQ(b.height, s.height);
      EXPECT_EQ(ZQGetBlob(static_cast<ZQBlobId>(s.id)), &b);
      // The blob stores its opaque pixels only, row after row, so next counts those passed so far:
      // in a row T O O the last pixel is pixels[1].
      std::size_t next = 0;
      for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
          const std::uint32_t p = s.pixels[static_cast<std::size_t>(y) * s.width + x];
          const bool opaque = ZQCheckForPointInBlob(static_cast<ZQBlobId>(s.id), 0, 0, static_cast<std::int16_t>(x),
                                                    static_cast<std::int16_t>(y));
          // A mismatch has to stop the test here, because next would be out of step for every
          // later pixel.
          ASSERT_EQ(opaque, p >> 24 >= 128) << "sprite " << s.id << " at " << x << "," << y;
          // A set cut to 256 colours may have moved a pixel to a neighbouring colour, so there
          // only shape and size are compared.
          if (opaque && r.exactColours) {
            EXPECT_EQ(b.pixels[next], vuvpack::To565(p));
          }
          next += opaque ? 1 : 0;
        }
      }
      // Two bytes for each opaque pixel, which also catches pixels stored beyond those visited:
      // the 3 x 2 sprite must have 12.
      EXPECT_EQ(b.pixelBytes, 2 * next);
    }
  }
  // The loaded sets are gone by now, each destroyed within the loop.
  ZQStopGraphicsBlob();
}

TEST(PngSprites, ReadBackWhatWasWritten) {
  const vuvpack::Sprite egg = vuvpack::GeneratedSprites(0)[24];  // soft edges: partial alpha
  const std::string path = (std::filesystem::temp_directory_path() / "vuvpack_test_egg.png").string();
  std::string error;
  ASSERT_TRUE(vuvpack::WritePngSprite(path, egg, &error)) << error;
  // The id comes from the caller, not from the sprite that was written.
  std::optional<vuvpack::Sprite> back = vuvpack::ReadPngSprite(path, 9, &error);
  // Removed before the result is checked, so a failed read leaves no file behind. The second read
  // below also relies on the file being gone.
  std::filesystem::remove(path);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->id, 9);
  EXPECT_EQ(back->width, egg.width);
  // Partly transparent pixels must come back bit for bit, which rounding through premultiplied
  // alpha could spoil.
  EXPECT_EQ(back->pixels, egg.pixels);
  EXPECT_FALSE(vuvpack::ReadPngSprite(path, 9, &error));
  EXPECT_NE(error.find(path), std::string::npos);
}

TEST(MakePalette, CutsManyColoursToTheNearestOf256) {
  std::vector<std::uint16_t> colours;
  std::vector<std::uint32_t> counts;
  // The values run from 0 to 65520 and are all distinct: every red and green level occurs, but
  // blue is only 0 or 16. The counts cycle from 1 to 7, so the colours do not all weigh the same.
  for (int i = 0; i < 4096; ++i) colours.push_back(static_cast<std::uint16_t>(i * 16)), counts.push_back(1 + i % 7);
  const vuvpack::Palette p = vuvpack::MakePalette(colours, counts);
  EXPECT_EQ(p.table.size(), 256u);
  ASSERT_EQ(p.indexOf.size(), colours.size());
  // Each colour is close to its entry: a 4096-colour cube cut 256 ways
  // leaves steps of about a sixteenth of each channel.
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // indexOf runs parallel to colours and gives each one its place in the table.
    const std::uint16_t a = colours[i], b = p.table[p.indexOf[i]];
    EXPECT_LE(std::abs((a >> 11) - (b >> 11)), 4);
    // Green has 6 bits where red and blue have 5, so 8 of its steps are about as wide as 4 of
    // theirs.
    EXPECT_LE(std::abs((a >> 5 & 63) - (b >> 5 & 63)), 8);
    // With blue at 0 or 16, a limit of 4 also means that the two levels can never share an entry.
    EXPECT_LE(std::abs((a & 31) - (b & 31)), 4);
  }
}

}  // namespace
