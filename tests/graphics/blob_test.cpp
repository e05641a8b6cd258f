// Blob sets through the engine: loading kBST resources into the blob map
// and slots, refusing malformed ones without touching the map, clipping,
// the drawing entry points, and the hit test.
#include "vuv/graphics/blob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blob_fixture.h"
#include "blob_state.h"
#include "pack.h"
#include "vuv/graphics/screen.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using blobfixture::Kbst;

// The colour table written into each set, in RGB565. None equals kBackground, so a drawn pixel can
// be told from an untouched one.
const std::uint16_t kColours[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
constexpr std::uint16_t kBackground = 0x1234;

// A blob drawn as text: '.' transparent, a digit the colour index.
struct Art {
  int id;
  std::vector<std::string> rows;
  bool spans = true;

  // Taken from the first row, so an Art needs at least one row and all its rows must be equally
  // long.
  int width() const { return static_cast<int>(rows[0].size()); }
  int height() const { return static_cast<int>(rows.size()); }
  bool opaque(int x, int y) const { return rows[y][x] != '.'; }
  // Call it for opaque pixels only: '.' - '0' is -2, which would index before the table. Digits
  // must be 0 to 3.
  std::uint16_t colour(int x, int y) const { return kColours[rows[y][x] - '0']; }
};

// Low byte first, as the kBST fields are stored; bits above the 16th are dropped.
void PutU16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(Bytes& b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

// The kBST of the art, with its data area compressed or not.
Bytes MakeSet(const std::vector<Art>& arts, bool compressed) {
  // Records and data area grow side by side, since the file holds all the records before the first
  // blob's data. The area has, for each blob in turn, its span list and then one index byte per
  // opaque pixel.
  Bytes records, area;
  for (const Art& a : arts) {
    // The span list depends on which pixels are opaque, so the sprite carries alpha alone; the
    // colours go into the area as indices.
    vuvpack::Sprite s{a.id, a.width(), a.height(), {}};
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) s.pixels.push_back(a.opaque(x, y) ? 0xFF000000u : 0u);
    }
    const Bytes spans = a.spans ? vuvpack::SpanList(s) : Bytes{};
    area.insert(area.end(), spans.begin(), spans.end());
    unsigned opaque = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        if (a.opaque(x, y)) area.push_back(static_cast<std::uint8_t>(a.rows[y][x] - '0')), ++opaque;
      }
    }
    // A 12-byte record: id, width, height, span list flag, a zero byte, span list length and
    // opaque pixel count. kCorner has 2 + 1 + 4 = 7 opaque pixels. A blob without a span list gets
    // length 0 and counts all its pixels.
    PutU16(records, static_cast<unsigned>(a.id));
    PutU16(records, static_cast<unsigned>(a.width()));
    PutU16(records, static_cast<unsigned>(a.height()));
    records.push_back(a.spans ? 1 : 0);
    records.push_back(0);
    PutU16(records, static_cast<unsigned>(spans.size()));
    PutU16(records, opaque);
  }
  // The area is compressed as one block across all blobs, while the header, colours and records
  // stay plain.
  const Bytes body = compressed ? vuvpack::CompressBlock(area) : area;
  Bytes out;
  // The header takes 16 bytes: its own length at 0, the unpacked area size at 2, the stored size
  // at 6, the blob count at 10 and four single bytes from 12. Both sizes are equal when the area
  // is raw. The malformed-set test patches these offsets, so a change here must be carried over
  // there.
  PutU16(out, 16);
  PutU32(out, static_cast<std::uint32_t>(area.size()));
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  PutU16(out, static_cast<unsigned>(arts.size()));
  out.insert(out.end(), {16, static_cast<std::uint8_t>(compressed ? 1 : 0), 4, 0});
  for (std::uint16_t c : kColours) PutU16(out, c);
  out.insert(out.end(), records.begin(), records.end());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

const Art kCorner{1, {"00..", "0...", "0123"}};  // rows that start opaque
const Art kRing{2, {".11.", "1..1", ".11."}};    // rows of two opaque runs
const Art kSolid{3, {"012", "301"}, false};      // no span list
// A run is stored in one byte, so a longer one has to be split by a zero-length run of the other
// kind: 297 opaque pixels can be 255, 0, 42.
Art Wide() {                                     // runs above 255
  return Art{4, {std::string(3, '.') + std::string(297, '2'), std::string(300, '3')}};
}

class BlobTest : public blobfixture::DrawingTest {
 protected:
  // The plane is 320 x 24, wide enough for Wide() at x = 5 and low enough for tests to run off its
  // bottom edge.
  void StartWith(std::vector<ce::testing::ResourceEntry> resources) { Start(std::move(resources), 320, 24); }

  // The screen with `art` drawn at (x, y) over the background.
  std::vector<std::uint16_t> Expected(const Art& art, int x, int y) {
    // Sizes the picture from the current drawing plane, so call it after StartWith.
    const ZQPlane* p = ZQGetDrawingPlane();
    std::vector<std::uint16_t> e(static_cast<std::size_t>(p->width) * p->height, kBackground);
    for (int r = 0; r < art.height(); ++r) {
      for (int c = 0; c < art.width(); ++c) {
        // Pixels outside the plane are dropped one by one, which gives the clipped picture without
        // using the engine's own clipping.
        if (art.opaque(c, r) && x + c >= 0 && x + c < p->width && y + r >= 0 && y + r < p->height) {
          e[static_cast<std::size_t>((y + r) * p->width + x + c)] = art.colour(c, r);
        }
      }
    }
    return e;
  }
};

TEST_F(BlobTest, DrawsAndHitTestsWhatTheSetHolds) {
  const std::vector<Art> arts = {kCorner, kRing, kSolid, Wide()};
  for (bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "compressed" : "raw");
    StartWith({Kbst(7, MakeSet(arts, compressed))});
    ASSERT_EQ(ZQLoadBlobSet(7, 0), 0);
    for (const Art& art : arts) {
      SCOPED_TRACE("blob " + std::to_string(art.id));
      FillScreen(kBackground);
      ASSERT_EQ(ZQDrawBlob(static_cast<ZQBlobId>(art.id), 5, 3, 0, 256), 0);
      EXPECT_EQ(Screen(), Expected(art, 5, 3));
      // Probes from one pixel before the blob to one past its far edge. For kSolid, 3 x 2 at (5,
      // 3), hits are expected for x 5 to 8 and y 3 to 5, and misses at x 4 and 9 and y 2 and 6.
      for (int py = 2; py <= 3 + art.height() + 1; ++py) {
        for (int px = 4; px <= 5 + art.width() + 1; ++px) {
          const int rx = px - 5, ry = py - 3;
          const bool inside = rx >= 0 && ry >= 0 && rx < art.width() && ry < art.height();
          // Without a span list the far edges count as hits too.
          const bool edge = !art.spans && rx >= 0 && ry >= 0 && rx <= art.width() && ry <= art.height();
          // `inside` comes first so that opaque() is not asked about a pixel outside the art.
          const int expected = (inside && art.opaque(rx, ry)) || edge ? 1 : 0;
          ASSERT_EQ(ZQCheckForPointInBlob(static_cast<ZQBlobId>(art.id), 5, 3, static_cast<std::int16_t>(px),
                                          static_cast<std::int16_t>(py)),
                    expected)
              << px << "," << py;
        }
      }
    }
    // Closes the layer so that the next round starts afresh. The test framework calls TearDown
    // once more after the test, so it has to stand a second call.
    TearDown();
  }
}

TEST_F(BlobTest, LoadsOncePerSetAndUnloadsBySetId) {
  StartWith({Kbst(1, MakeSet({kCorner}, true)), Kbst(2, MakeSet({kRing}, true))});
  ASSERT_EQ(ZQLoadBlobSet(1, 0), 0);
  ZQBlobSet* first = ZQFindBlobSet(1);
  ASSERT_NE(first, nullptr);
  ZQBlob* corner = ZQGetBlob(1);
  // A second load succeeds but keeps the same set and blob records, so pointers taken earlier
  // still hold.
  EXPECT_EQ(ZQLoadBlobSet(1, 0), 0);
  EXPECT_EQ(ZQFindBlobSet(1), first);
  EXPECT_EQ(ZQGetBlob(1), corner);
  // No resource exists for set 9.
  EXPECT_EQ(ZQLoadBlobSet(9, 0), -5);
  EXPECT_EQ(ZQUnloadBlobSet(1), 0);
  EXPECT_EQ(ZQGetBlob(1), nullptr);
  // One unload undid both loads: sets are not counted by how often they were loaded.
  EXPECT_EQ(ZQUnloadBlobSet(1), -1);
  EXPECT_EQ(ZQDrawBlob(1, 0, 0, 0, 256), -1);
}

TEST_F(BlobTest, SlotsRunOutAfterTheirCount) {
  std::vector<ce::testing::ResourceEntry> sets;
  // One set more than there are slots, each with a single blob whose id equals the set's.
  for (int i = 0; i <= blobfixture::kSlots; ++i) sets.push_back(Kbst(i, MakeSet({Art{i, {"1"}}}, false)));
  StartWith(std::move(sets));
  for (int i = 0; i < blobfixture::kSlots; ++i) ASSERT_EQ(ZQLoadBlobSet(static_cast<std::int16_t>(i), 0), 0);
  // The set that finds no slot is not kept: nothing could unload it.
  EXPECT_EQ(ZQLoadBlobSet(blobfixture::kSlots, 0), -2);
  EXPECT_EQ(ZQFindBlobSet(blobfixture::kSlots), nullptr);
  EXPECT_EQ(ZQGetBlob(blobfixture::kSlots), nullptr);
  // Freeing any one slot is enough for the refused set to load.
  EXPECT_EQ(ZQUnloadBlobSet(0), 0);
  EXPECT_EQ(ZQLoadBlobSet(blobfixture::kSlots, 0), 0);
}

TEST_F(BlobTest, TheLaterSetOwnsASharedIdAndUnloadingEitherEmptiesIt) {
  StartWith({Kbst(1, MakeSet({Art{5, {"0"}}}, false)), Kbst(2, MakeSet({Art{5, {"1"}}}, false))});
  ASSERT_EQ(ZQLoadBlobSet(1, 0), 0);
  ASSERT_EQ(ZQLoadBlobSet(2, 0), 0);
  ASSERT_NE(ZQGetBlob(5), nullptr);
  // The map entry points into the records of the set loaded last.
  EXPECT_EQ(ZQGetBlob(5), &ZQFindBlobSet(2)->blobs()[0]);
  EXPECT_EQ(ZQUnloadBlobSet(1), 0);
  // Set 2 is still loaded, yet its blob can no longer be reached by id: unloading clears the
  // entries for the ids a set lists, whichever set they point to.
  EXPECT_EQ(ZQGetBlob(5), nullptr);
}

TEST_F(BlobTest, RefusesMalformedSetsAndLeavesTheMapAsItWas) {
  // One blob, raw: header 16, four colours (8 bytes), the record at 24, the
  // data area at 36: the span list (length at 32) then the indices.
  const Bytes good = MakeSet({kCorner}, false);
  const Bytes packed = MakeSet({kCorner}, true);
  // Works on a copy, so each row is a good set with one byte changed. Within the record at 24,
  // byte 27 is the high byte of the width, 30 the span list flag, 32 the span list length and 34
  // the opaque count. Setting 34 to 6 leaves kCorner's 7 opaque pixels one short.
  auto with = [](Bytes b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
  };
  const std::size_t spans = 36, spanLength = vuvpack::SpanList({1, 4, 3, std::vector<std::uint32_t>(12, 0)}).size();
  struct Row {
    const char* what;
    Bytes bytes;
  } rows[] = {
      {"shorter than the header", Bytes(good.begin(), good.begin() + 15)},
      {"header length 15", with(good, 0, 15)},
      {"a negative blob count", with(good, 11, 0x80)},
      {"records past the end", with(good, 10, 40)},
      {"a data area past the end", Bytes(good.begin(), good.end() - 1)},
      {"a colour index outside the table", with(good, good.size() - 1, 4)},
      {"a row whose runs overshoot the width", with(good, spans, 5)},
      {"a span list longer than the data area", with(good, 32, 200)},
      {"too few opaque pixels for the runs", with(good, 34, 6)},
      {"a span list too short for its rows", with(good, 32, static_cast<std::uint8_t>(spanLength - 3))},
      {"a negative width", with(good, 27, 0x80)},
      {"no span list and a count other than w x h", with(good, 30, 0)},
      {"a compressed block that is cut short", with(packed, 6, static_cast<std::uint8_t>(packed[6] - 1))},
      {"a compressed block of another size", with(packed, 2, static_cast<std::uint8_t>(packed[2] + 1))},
      {"a compressed block with a bad format", with(packed, 36, 2)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Set 1 also holds a blob with id 1, the id used in the broken set. A load that filled the map
    // before finding the fault would replace that entry, and the pointer comparison below would
    // show it.
    StartWith({Kbst(1, MakeSet({Art{1, {"3"}}}, false)), Kbst(2, r.bytes)});
    ASSERT_EQ(ZQLoadBlobSet(1, 0), 0);
    ZQBlob* before = ZQGetBlob(1);
    EXPECT_EQ(ZQLoadBlobSet(2, 0), -18);
    EXPECT_EQ(ZQFindBlobSet(2), nullptr);
    EXPECT_EQ(ZQGetBlob(1), before);
    TearDown();
  }
  // The unchanged bytes load, so the refusals of the raw rows come from their changes and not from
  // the set they start from.
  StartWith({Kbst(2, good)});
  EXPECT_EQ(ZQLoadBlobSet(2, 0), 0);
}

TEST_F(BlobTest, ClipTrimsToTheModesArea) {
  StartWith({});
  const ZQPlane* plane = ZQGetDrawingPlane();
  // `answer` is 0 when nothing is left to draw, 1 when the blob was trimmed and 2 when it is
  // whole. A blob at x = -5, 8 wide, loses 5 columns: source x 5, width 3, drawn at 0. One that
  // just touches the left edge answers 1 with width 0, so a caller must cope with an empty source.
  // Mode 2 cuts to the plane as well: the rectangle reaching down to 110 still leaves 4 rows from
  // y = 20.
  struct Row {
    const char* what;
    int mode;  // 0 none, 1 plane, 2 the rectangle
    ZQRect rect;
    int x, y, w, h;
    int answer, sx, sy, cw, ch, cx, cy;
  } rows[] = {
      {"mode 0 keeps everything", 0, {}, -5, -5, 4, 4, 2, 0, 0, 4, 4, -5, -5},
      {"mode 1 left edge", 1, {}, -5, 2, 8, 4, 1, 5, 0, 3, 4, 0, 2},
      {"mode 1 bottom right", 1, {}, 318, 22, 4, 4, 1, 0, 0, 2, 2, 318, 22},
      {"mode 1 inside", 1, {}, 3, 3, 4, 4, 2, 0, 0, 4, 4, 3, 3},
      {"mode 1 touching from the left", 1, {}, -4, 0, 4, 4, 1, 4, 0, 0, 4, 0, 0},
      {"mode 1 right of the plane", 1, {}, 320, 0, 4, 4, 0, 0, 0, 4, 4, 320, 0},
      {"mode 2 right of the rectangle", 2, {10, 10, 20, 20}, 31, 15, 4, 4, 0, 0, 0, 4, 4, 31, 15},
      {"mode 2 across its right edge", 2, {10, 10, 20, 20}, 29, 15, 4, 4, 1, 0, 0, 1, 4, 29, 15},
      {"mode 2 off the plane's bottom", 2, {-10, 10, 400, 100}, -3, 20, 4, 8, 1, 3, 0, 1, 4, 0, 20},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.mode == 0) ZQNoBlobClipping();
    if (r.mode == 1) ZQClipBlobsToScreen();
    if (r.mode == 2) ZQClipBlobsToRectangle(&r.rect);
    ZQRect source{0, 0, static_cast<std::int16_t>(r.w), static_cast<std::int16_t>(r.h)};
    auto x = static_cast<std::int16_t>(r.x), y = static_cast<std::int16_t>(r.y);
    EXPECT_EQ(_ClipBlob(plane, &source, &x, &y), r.answer);
    // The remaining columns are not checked for a blob that is wholly outside.
    if (r.answer == 0) continue;
    EXPECT_EQ(source.x, r.sx);
    EXPECT_EQ(source.y, r.sy);
    EXPECT_EQ(source.width, r.cw);
    EXPECT_EQ(source.height, r.ch);
    EXPECT_EQ(x, r.cx);
    EXPECT_EQ(y, r.cy);
  }
}

TEST_F(BlobTest, EntryPointsTakeTheirFlagsFromWhereTheyShould) {
  const Art stripe{1, {"0123"}};
  StartWith({Kbst(1, MakeSet({stripe, kRing}, false))});
  ASSERT_EQ(ZQLoadBlobSet(1, 0), 0);
  const Art mirrored{1, {"3210"}};
  // ZQDrawBlob ignores the id's flags and uses its argument.
  FillScreen(kBackground);
  // The flip bit in the id is masked off for the lookup and has no effect on the drawing.
  ASSERT_EQ(ZQDrawBlob(1 | ZQBLOB_HFLIP, 2, 2, 0, 256), 0);
  EXPECT_EQ(Screen(), Expected(stripe, 2, 2));
  FillScreen(kBackground);
  ASSERT_EQ(ZQDrawBlob(1, 2, 2, ZQBLOB_HFLIP, 256), 0);
  EXPECT_EQ(Screen(), Expected(mirrored, 2, 2));
  // ZQDrawBlobs reads the id word; an empty entry draws nothing, an index
  // past the map stops the list after what came before.
  FillScreen(kBackground);
  // Entry 9 is inside the map but empty, so the list goes on past it; kMapSize is the first index
  // outside and ends it with -1. The last entry would draw at (9, 9) if the list had continued.
  const ZQBlobListEntry list[] = {{1 | ZQBLOB_HFLIP, 2, 2}, {9, 0, 0}, {blobfixture::kMapSize, 0, 0}, {1, 9, 9}};
  EXPECT_EQ(ZQDrawBlobs(4, list), -1);
  EXPECT_EQ(Screen(), Expected(mirrored, 2, 2));
  // A single draw answers -1 for both an index outside the map and an empty entry, unlike the
  // list.
  EXPECT_EQ(ZQDrawBlob(blobfixture::kMapSize, 0, 0, 0, 256), -1);
  EXPECT_EQ(ZQDrawBlob(9, 0, 0, 0, 256), -1);
}

TEST_F(BlobTest, FlippedBlobCutAtTheTopLosesItsBottomRows) {
  // Each row has its own colour, so the screen shows which source rows were left after the cut.
  const Art column{1, {"0", "1", "2", "3"}};
  StartWith({Kbst(1, MakeSet({column}, false))});
  ASSERT_EQ(ZQLoadBlobSet(1, 0), 0);
  FillScreen(kBackground);
  ASSERT_EQ(ZQDrawBlob(1, 4, -2, ZQBLOB_VFLIP, 256), 0);
  // Drawn bottom row first: rows 3, 2 fall above the plane; 1 and 0 show.
  EXPECT_EQ(Screen(), Expected(Art{1, {"1", "0"}}, 4, 0));
}

TEST_F(BlobTest, NothingIsWrittenOutsideThePlane) {
  StartWith({Kbst(1, MakeSet({Wide()}, false))});
  ASSERT_EQ(ZQLoadBlobSet(1, 0), 0);
  // A clip rectangle larger than the plane, and drawing without clipping:
  // both stay inside the pixels (the sanitizers watch the rest).
  ZQClipBlobsToRectangle(-50, -50, 1000, 1000);
  FillScreen(kBackground);
  // Row 23 is the plane's last, so just the first row of the art shows, and 220 of its 300 columns
  // fit.
  ASSERT_EQ(ZQDrawBlob(4, 100, 23, 0, 256), 0);
  EXPECT_EQ(Screen(), Expected(Wide(), 100, 23));
  FillScreen(kBackground);
  // Even with the no-clip flag the drawing is cut to the plane: the art's first row and first 10
  // columns fall outside, and its second row appears at the top, in columns 0 to 289.
  const ZQBlobListEntry list[] = {{4 | ZQBLOB_NOCLIP, -10, -1}};
  ASSERT_EQ(ZQDrawBlobs(1, list), 0);
  EXPECT_EQ(Screen(), Expected(Wide(), -10, -1));
}

TEST_F(BlobTest, DeletingByIdClearsTheRecordButKeepsTheEntry) {
  StartWith({Kbst(1, MakeSet({kCorner}, false))});
  ASSERT_EQ(ZQLoadBlobSet(1, 0), 0);
  EXPECT_EQ(ZQDeleteBlobById(9), -5);
  // The record belongs to the set, so `entry` can be read until the set is unloaded, even after
  // the delete.
  ZQBlob* entry = ZQGetBlob(1);
  EXPECT_EQ(ZQDeleteBlobById(1), 0);
  EXPECT_EQ(ZQGetBlob(1), entry);
  EXPECT_EQ(entry->active, 0);
  EXPECT_EQ(ZQDrawBlob(1, 0, 0, 0, 256), -1);
  // Pixel (0, 0) of kCorner is opaque, so this would be a hit if the record were still active.
  EXPECT_EQ(ZQCheckForPointInBlob(1, 0, 0, 0, 0), 0);
  // Deleting its blob leaves the set loaded; the unload is what empties the map entry.
  EXPECT_EQ(ZQUnloadBlobSet(1), 0);
  EXPECT_EQ(ZQGetBlob(1), nullptr);
}

}  // namespace
