// Planes: ids, loading from plane resources (indexed, transparent, raw,
// JPEG-style) and BITMAPs, what a bad resource leaves behind, and the copies
// into the drawing plane.
#include "vuv/graphics/planes.h"

#include <random>

#include "ce/testing_gdi.h"
#include "jpeg_fixture.h"
#include "plane_fixture.h"
#include "plane_writer.h"
#include "vuv/app.h"
#include "vuv/graphics/jpeg_decoder.h"
#include "vuv/graphics/screen.h"

namespace {

using planefixture::Bitmap;
using planefixture::kPlaneResourceBase;
using planefixture::PlaneTest;
using planefixture::Pln;

// RGB565: five bits of red at the top, six of green, five of blue.
constexpr std::uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF;

// A width x height picture of a few colours, the same for a seed.
std::vector<std::uint16_t> Picture(int width, int height, std::uint32_t seed) {
  // The standard fixes the output of mt19937, so the plain remainder gives the same picture with
  // every library; a standard distribution would not promise that.
  std::mt19937 random(seed);
  const std::uint16_t colours[] = {kRed, kGreen, kBlue, 0x1234, 0xABCD, kWhite};
  std::vector<std::uint16_t> p(static_cast<std::size_t>(width) * height);
  for (auto& v : p) v = colours[random() % 6];
  return p;
}

// A writer error is recorded as a test failure and yields an empty vector, so the calling test
// runs on with an empty resource.
std::vector<std::uint8_t> Indexed(int width, int height, const std::vector<std::uint16_t>& pixels,
                                  const std::vector<bool>* transparent = nullptr) {
  std::string error;
  auto bytes = vuvplane::WritePlane(width, height, pixels, transparent, &error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

// Reads a plane through the public pixel call, row by row from the top, the order Picture uses. A
// plane that is not loaded gives an empty vector, which fails a comparison with any real picture.
std::vector<std::uint16_t> PlanePixels(std::int16_t id) {
  const ZQPlane* p = ZQGetPlane(id, 0);
  if (!p) return {};
  std::vector<std::uint16_t> out;
  for (int y = 0; y < p->height; ++y) {
    for (int x = 0; x < p->width; ++x)
      out.push_back(ZQGetPlanePixel(id, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)));
  }
  return out;
}

TEST_F(PlaneTest, IdsFoldAndALoadedPlaneIsNotLoadedAgain) {
  Start({Pln(kPlaneResourceBase + 3, Indexed(4, 2, Picture(4, 2, 1)))});
  EXPECT_EQ(ZQLoadPlane(3), 0);
  // The count of objects made so far; an unchanged count after the loop shows that no alias caused
  // a second load, even one that freed what it replaced.
  int made = ce::testing::GdiObjectsMade();
  // All four ids mean plane 3: 2003 is 2000 + 3, 16387 is 16384 + 3, and 18387 is 16384 + 2000 +
  // 3.
  for (std::int16_t id : {3, 2003, 16387, 18387}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(ZQLoadPlane(id), 0);
    EXPECT_EQ(ZQGetPlane(id, 0), ZQGetPlane(3, 0));
  }
  EXPECT_EQ(ce::testing::GdiObjectsMade(), made);
  for (std::int16_t id : {-1, planefixture::kPlaneCount, 4000}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(ZQLoadPlane(id), -3);
    EXPECT_EQ(ZQCreatePlane(id, 4, 4, 0), -3);
    EXPECT_EQ(ZQDrawPlane(id), -3);
  }
  EXPECT_EQ(ZQLoadPlane(4), -5);  // neither a BITMAP nor a plane resource
  // Plane 5 was never loaded. Deleting an empty slot gives the same -3 as an id out of range, as
  // the second delete of plane 3 shows too.
  EXPECT_EQ(ZQDeletePlane(5), -3);
  EXPECT_EQ(ZQDeletePlane(3), 0);
  EXPECT_EQ(ZQDeletePlane(3), -3);
}

TEST_F(PlaneTest, LoadPlanesSkipsMissingOnesAndStopsAtABadOne) {
  std::vector<std::uint8_t> bad = Indexed(4, 2, Picture(4, 2, 10));
  bad[16] = 1;  // one colour: the other indices lie outside the table
  Start({Pln(kPlaneResourceBase + 0, Indexed(4, 2, Picture(4, 2, 11))), Pln(kPlaneResourceBase + 2, bad),
         Pln(kPlaneResourceBase + 3, Indexed(4, 2, Picture(4, 2, 12)))});
  // Plane 1 has no resource and is passed over, while plane 2 exists but is malformed and ends the
  // loop with its status. Plane 0, loaded before the failure, stays.
  EXPECT_EQ(ZQLoadPlanes(), -18);
  EXPECT_NE(ZQGetPlane(0, 0), nullptr);
  EXPECT_EQ(ZQGetPlane(2, 0), nullptr);
  EXPECT_EQ(ZQGetPlane(3, 0), nullptr);  // never reached
}

TEST_F(PlaneTest, TablesAbove200PlanesAreRefused) {
  Start({});
  // BITMAP 2200 + n masks plane n, and would be plane n + 200's image.
  vuv::AppDescription().planeTableSize = 201;
  EXPECT_EQ(ZQAllocPlaneTable(), -18);
  // A second argument of 1 asks for the record even when the plane is inactive, so a null here
  // means that there is no table at all.
  EXPECT_EQ(ZQGetPlane(0, 1), nullptr);
  vuv::AppDescription().planeTableSize = 200;
  EXPECT_EQ(ZQAllocPlaneTable(), 0);
  EXPECT_NE(ZQGetPlane(199, 1), nullptr);
}

TEST_F(PlaneTest, WrittenPlanesLoadBackPixelForPixel) {
  const std::vector<std::uint16_t> few = Picture(6, 5, 2);
  std::vector<std::uint16_t> many(32 * 16);
  // The largest value is 511 * 97 = 49567, which fits in 16 bits, so all 512 pixels differ.
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<std::uint16_t>(i * 97);  // > 256 colours: raw
  std::vector<std::uint16_t> runs(64 * 8, kBlue);
  // 300 red pixels between 100 and 112 blue ones. At 64 pixels a row, the runs also cross row
  // ends.
  std::fill(runs.begin() + 100, runs.begin() + 400, kRed);  // runs longer than one operation holds
  Start({Pln(kPlaneResourceBase + 0, Indexed(6, 5, few)), Pln(kPlaneResourceBase + 1, Indexed(32, 16, many)),
         Pln(kPlaneResourceBase + 2, Indexed(64, 8, runs))});
  ASSERT_EQ(ZQLoadPlanes(), 0);  // indexes 3.. are missing and skipped
  EXPECT_EQ(PlanePixels(0), few);
  EXPECT_EQ(PlanePixels(1), many);
  EXPECT_EQ(PlanePixels(2), runs);
  EXPECT_EQ(ZQGetPlane(1, 0)->rowLength, 32);
  EXPECT_EQ(ZQGetPlane(3, 0), nullptr);
}

TEST_F(PlaneTest, TransparentIndexClearsPixelsAndMasksThem) {
  // Index 5 transparent: those pixels become 0 with mask 0xFFFF.
  vuvplane::IndexedPlane plane;
  // Both rows hold transparent pixels. The sixth colour, 0x3333, must never show up in the loaded
  // plane, because index 5 is the transparent one.
  plane.width = 4, plane.height = 2;
  plane.colours = {kRed, kGreen, kBlue, 0x1111, 0x2222, 0x3333};
  plane.indices = {0, 5, 1, 5, 2, 3, 5, 4};
  plane.transparentIndex = 5;
  std::string error;
  auto bytes = vuvplane::WriteIndexedPlane(plane, &error);
  ASSERT_TRUE(bytes) << error;
  // The screen has the size of the plane, so Screen() can be compared with the whole picture at
  // once.
  Start({Pln(kPlaneResourceBase + 1, *bytes)}, 4, 2);
  ASSERT_EQ(ZQLoadPlane(1), 0);
  const ZQPlane* p = ZQGetPlane(1, 0);
  EXPECT_EQ(p->transparentIndex, 5);
  const std::vector<std::uint16_t> expected = {kRed, 0, kGreen, 0, kBlue, 0x1111, 0, 0x2222};
  EXPECT_EQ(PlanePixels(1), expected);
  // The mask holds one 16-bit word for each pixel, in the same order as the image.
  auto* mask = static_cast<const std::uint16_t*>(ZQGetPlaneBits(p, 1));
  ASSERT_NE(mask, nullptr);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(mask[i], plane.indices[i] == 5 ? 0xFFFF : 0) << i;
  // Drawn over white, the transparent pixels keep the destination.
  FillScreen(kWhite);
  EXPECT_EQ(ZQDrawPlane(1), 0);
  const std::vector<std::uint16_t> drawn = {kRed, kWhite, kGreen, kWhite, kBlue, 0x1111, kWhite, 0x2222};
  EXPECT_EQ(Screen(), drawn);
}

TEST_F(PlaneTest, MaskBitsMixSourceAndDestination) {
  Start({}, 4, 1);
  // The last argument asks for a mask beside the image; the test fills both by hand.
  ASSERT_EQ(ZQCreatePlane(0, 4, 1, 1), 0);
  const ZQPlane* p = ZQGetPlane(0, 0);
  auto* pixels = static_cast<std::uint16_t*>(ZQGetPlaneBits(p, 0));
  auto* mask = static_cast<std::uint16_t*>(ZQGetPlaneBits(p, 1));
  const std::uint16_t source[4] = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA}, masks[4] = {0, 0xFFFF, 0x00FF, 0xF0F0};
  std::copy(source, source + 4, pixels);
  std::copy(masks, masks + 4, mask);
  FillScreen(0x5555);
  // The explicit type keeps the argument an id, since a bare 0 would also convert to a null
  // pointer.
  ZQDrawPlane(std::int16_t{0});
  // (source AND NOT mask) OR (destination AND mask)
  const std::vector<std::uint16_t> expected = {0xAAAA, 0x5555, 0xAA55, 0x5A5A};
  // For mask 0x00FF the source gives 0xAA00 and the destination 0x0055, together 0xAA55. The mask
  // works bit by bit, not as a yes or no for the pixel.
  EXPECT_EQ(Screen(), expected);
}

TEST_F(PlaneTest, RawAndJpegStylePlanesLoad) {
  const std::vector<std::uint16_t> raw = Picture(6, 4, 3);
  std::string error;
  auto rawBytes = vuvplane::WriteRawPlane(6, 4, raw, &error);
  ASSERT_TRUE(rawBytes) << error;
  // Neither 18 nor 10 is a multiple of 8, so the blocks at the right and bottom edges are only
  // partly used.
  std::vector<jpegfixture::Rgb> photo = jpegfixture::PhotoLike(18, 10, 9);
  std::vector<std::uint8_t> container = jpegfixture::ToContainer(jpegfixture::EncodeJpeg(photo, 18, 10, 70), 70);
  Start({Pln(kPlaneResourceBase + 0, *rawBytes),
         Pln(kPlaneResourceBase + 1, vuvplane::WriteJpegStylePlane(18, 10, container))});
  ASSERT_EQ(ZQLoadPlane(0), 0);
  EXPECT_EQ(PlanePixels(0), raw);
  ASSERT_EQ(ZQLoadPlane(1), 0);
  // JPEG loses detail, so the photo itself cannot be the expected picture. The same container is
  // decoded directly instead: init gives the length of its header, and decode starts behind it.
  ZQJpegDecoder decoder;
  std::uint16_t w = 0, h = 0;
  std::uint32_t header = 0;
  ASSERT_EQ(decoder.init(container.data(), static_cast<std::uint32_t>(container.size()), &w, &h, &header), 1);
  std::vector<std::uint16_t> direct(18 * 10);
  decoder.decode(container.data() + header, direct.data());
  EXPECT_EQ(PlanePixels(1), direct);
}

// Every malformed plane resource: a negative status, an inactive record and
// no bitmap left alive.
TEST_F(PlaneTest, BadPlaneResourcesLeaveNothingBehind) {
  const std::vector<std::uint8_t> good = Indexed(4, 2, Picture(4, 2, 4));
  std::string error;
  const std::vector<std::uint8_t> raw = *vuvplane::WriteRawPlane(4, 2, Picture(4, 2, 5), &error);
  std::vector<jpegfixture::Rgb> photo = jpegfixture::PhotoLike(16, 16, 5);
  const std::vector<std::uint8_t> container = jpegfixture::ToContainer(jpegfixture::EncodeJpeg(photo, 16, 16, 50), 50);
  // Both helpers take the vector by value, so every case starts from an undamaged copy.
  auto with = [](std::vector<std::uint8_t> b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
  };
  auto cut = [](std::vector<std::uint8_t> b, std::size_t size) {
    b.resize(size);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Fields are little-endian: 0x80 at byte 13 sets the sign of the height, and 1 at byte 9 adds
  // 0x01000000 to the packed size. Some cases miss by only one, such as 9 for an unpacked size of
  // 4 x 2 = 8, or 15 for a raw packed size of 2 x 4 x 2 = 16.
  const std::vector<Case> cases = {
      {"shorter than a header", cut(good, 19)},
      {"header length below 20", with(good, 0, 19)},
      {"header length past the end", with(with(good, 0, 0xFF), 1, 0xFF)},
      {"width 0", with(with(good, 10, 0), 11, 0)},
      {"negative height", with(good, 13, 0x80)},
      {"unpacked size not width x height", with(good, 2, 9)},
      {"block longer than the unpacked size", with(with(good, 2, 4), 36 + 8, 4)},
      {"colour table past the end", with(good, 16, 200)},
      {"index outside the colour table", with(good, 16, 1)},
      {"block cut short", cut(good, good.size() - 1)},
      {"packed size past the end", with(good, 9, 1)},
      {"raw packed size not 2 x width x height", with(raw, 6, 15)},
      {"raw pixels cut short", cut(raw, raw.size() - 1)},
      {"JPEG-style of another size", vuvplane::WriteJpegStylePlane(16, 8, container)},
      {"JPEG-style without its header", cut(vuvplane::WriteJpegStylePlane(16, 16, container), 25)},
  };
  std::vector<ce::testing::ResourceEntry> resources;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Case i becomes resource 3000 + i, and the loop below uses the same sum, so the order of the
    // table ties each description to its resource.
    resources.push_back(Pln(3000 + static_cast<int>(i), cases[i].bytes));
  }
  Start(std::move(resources));
  // One record serves all the cases. It is fetched while still inactive, hence the 1, and each
  // failed load must leave it fit for the next.
  ZQPlane* plane = ZQGetPlane(0, 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    // Counted afresh for each case, so a leaked bitmap is reported under the case that leaked it.
    int live = ce::testing::LiveGdiObjects();
    EXPECT_LT(ZQLoadPlaneFromPln(plane, static_cast<std::int16_t>(3000 + i), 0, 0), 0);
    EXPECT_EQ(plane->active, 0);
    EXPECT_EQ(plane->image, nullptr);
    EXPECT_EQ(ce::testing::LiveGdiObjects(), live);
  }
  // A resource that does not exist has its own status, apart from those of a malformed one.
  EXPECT_EQ(ZQLoadPlaneFromPln(plane, 2999, 0, 0), -5);
}

TEST_F(PlaneTest, PlanesWithoutPixelsOrAtAnotherDepthFail) {
  Start({Pln(kPlaneResourceBase + 0, Indexed(4, 2, Picture(4, 2, 6)))});
  // Only compatible bitmaps can be made: nothing to write the pixels into.
  ce::testing::FailBitmaps(true, false);
  EXPECT_EQ(ZQLoadPlane(0), -2);
  EXPECT_EQ(ZQGetPlane(0, 0), nullptr);
  // Now the compatible bitmaps fail as well, so no bitmap can be made by either route; creating an
  // empty plane fails with the same status as loading.
  ce::testing::FailBitmaps(true, true);
  EXPECT_EQ(ZQLoadPlane(0), -2);
  EXPECT_EQ(ZQCreatePlane(1, 4, 4, 0), -2);
  ce::testing::FailBitmaps(false, false);
  // The same plane loads once bitmaps can be made again, so the failed attempts left nothing that
  // blocks a retry.
  EXPECT_EQ(ZQLoadPlane(0), 0);
}

TEST_F(PlaneTest, BitmapsComeFirstWithTheirMasks) {
  const std::vector<std::uint16_t> image = Picture(4, 3, 7);
  std::vector<bool> white(12, false);
  // Pixel 1 of the first row and pixel 2 of the second, at four pixels a row.
  white[1] = white[6] = true;
  // BITMAP 2000 + n is the image of plane n and 2200 + n its mask. Plane 0 also has a plane
  // resource, two rows high instead of three, so the height tells which one was loaded. Mask 2202
  // is built from the same 12 flags, but with two rows it uses only the first eight.
  Start({Bitmap(2000, planefixture::Dib24(4, 3, image)), Bitmap(2200, planefixture::Dib1(4, 3, white)),
         Pln(kPlaneResourceBase + 0, Indexed(4, 2, Picture(4, 2, 8))),
         Pln(kPlaneResourceBase + 1, Indexed(4, 2, Picture(4, 2, 9))), Bitmap(2002, planefixture::Dib24(4, 3, image)),
         Bitmap(2202, planefixture::Dib1(4, 2, white)), Bitmap(2003, {1, 2, 3})});
  ASSERT_EQ(ZQLoadPlane(0), 0);
  const ZQPlane* p = ZQGetPlane(0, 0);
  EXPECT_EQ(p->width, 4);
  EXPECT_EQ(p->height, 3);
  // An exact match is possible because Dib24 keeps all the bits of each RGB565 channel.
  EXPECT_EQ(PlanePixels(0), image);
  auto* mask = static_cast<const std::uint16_t*>(ZQGetPlaneBits(p, 1));
  ASSERT_NE(mask, nullptr);
  // A white mask pixel becomes 0xFFFF, which keeps the destination, and a black one becomes 0,
  // which takes the image.
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(mask[i], white[i] ? 0xFFFF : 0) << i;
  // No BITMAP 2001: the plane resource.
  ASSERT_EQ(ZQLoadPlane(1), 0);
  EXPECT_EQ(ZQGetPlane(1, 0)->height, 2);
  // A mask of another size, and a BITMAP that is no DIB.
  EXPECT_EQ(ZQLoadPlane(2), -18);
  EXPECT_EQ(ZQLoadPlane(3), -18);
  EXPECT_EQ(ZQGetPlane(2, 0), nullptr);
}

TEST_F(PlaneTest, CreatingOverALivePlaneFreesItFirst) {
  Start({});
  ASSERT_EQ(ZQCreatePlane(2, 8, 8, 1), 0);
  int live = ce::testing::LiveGdiObjects();
  ASSERT_EQ(ZQCreatePlane(2, 6, 6, 1), 0);
  // Both versions of plane 2 have a mask and so hold equally many objects; a higher count would
  // mean that the first pair was not freed.
  EXPECT_EQ(ce::testing::LiveGdiObjects(), live);
  EXPECT_EQ(ZQGetPlane(2, 0)->width, 6);
  ZQDeleteAllPlanes();
  // Plane 2 is the only one created here, and its image and mask are the two objects that go.
  EXPECT_EQ(ce::testing::LiveGdiObjects(), live - 2);
}

TEST_F(PlaneTest, ClipCopyAgainstBothPlanes) {
  Start({}, 20, 10);
  // Only the size is set: the clipping is tested without any bitmap behind the source.
  ZQPlane source{};
  source.width = 10, source.height = 10;
  const ZQPlane& destination = *ZQGetDrawingPlane();
  struct Case {
    const char* what;
    std::int16_t sx, sy, dx, dy, w, h;
    // 0 means nothing is left to copy and 2 that the copy lies inside both planes. 1 does not
    // prove a cut: a copy that ends exactly at the right edge, 12 + 8 = 20, also gives 1 with its
    // values unchanged.
    int result;
    std::int16_t csx, csy, cdx, cdy, cw, ch;
  };
  // A cut on the left or top moves both origins and shrinks the size. With dx = -3 and w = 10, sx
  // becomes 3, dx 0 and w 7; with sx = -2, dx = 5 and w = 6, sx becomes 0, dx 7 and w 4.
  const Case cases[] = {
      {"inside", 1, 1, 2, 2, 4, 4, 2, 1, 1, 2, 2, 4, 4},
      {"left of the destination", 0, 0, -3, 0, 10, 5, 1, 3, 0, 0, 0, 7, 5},
      {"past its right", 0, 0, 15, 0, 8, 4, 1, 0, 0, 15, 0, 5, 4},
      {"ending exactly at its right", 0, 0, 12, 0, 8, 4, 1, 0, 0, 12, 0, 8, 4},
      {"above the destination", 0, 0, 0, -4, 5, 6, 1, 0, 4, 0, 0, 5, 2},
      {"past the source's bottom", 0, 6, 0, 0, 4, 8, 1, 0, 6, 0, 0, 4, 4},
      {"left of the source", -2, 0, 5, 0, 6, 3, 1, 0, 0, 7, 0, 4, 3},
      {"wholly right of the destination", 0, 0, 20, 0, 4, 4, 0, 0, 0, 20, 0, 4, 4},
      {"wholly below the source", 0, 10, 0, 0, 4, 4, 0, 0, 10, 0, 0, 4, 4},
      {"wholly left of the source", -9, 0, 0, 0, 4, 4, 0, -9, 0, 0, 0, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ZQClipCopy changes its arguments in place, so it gets copies and the table stays as written.
    std::int16_t sx = c.sx, sy = c.sy, dx = c.dx, dy = c.dy, w = c.w, h = c.h;
    EXPECT_EQ(ZQClipCopy(&source, &destination, &sx, &sy, &dx, &dy, &w, &h), c.result);
    // After a result of 0 the six values are not checked, so the last columns of those rows are
    // only fillers.
    if (c.result) {
      const std::int16_t got[6] = {sx, sy, dx, dy, w, h}, want[6] = {c.csx, c.csy, c.cdx, c.cdy, c.cw, c.ch};
      EXPECT_TRUE(std::equal(got, got + 6, want));
    }
  }
}

TEST_F(PlaneTest, SpritesAndCopiesStayInsideBothPlanes) {
  Start({}, 20, 10);
  ASSERT_EQ(ZQCreatePlane(0, 10, 10, 0), 0);
  auto* pixels = static_cast<std::uint16_t*>(ZQGetPlaneBits(ZQGetPlane(0, 0), 0));
  // Each value names its source column, and none is 0, so on a cleared screen 0 means that nothing
  // was drawn there.
  for (int i = 0; i < 100; ++i) pixels[i] = static_cast<std::uint16_t>(i % 10 + 1);  // the column + 1
  FillScreen(0);
  // At x = -3: 7 columns from source column 3 land on columns 0..6.
  EXPECT_EQ(ZQDrawSprite(0, 0, 0, -3, 0, 10, 10), 0);
  std::vector<std::uint16_t> screen = Screen();
  // Screen column x shows source column x + 3, whose value is x + 4.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(screen[static_cast<std::size_t>(x)], x < 7 ? x + 4 : 0) << x;
  // The source cut on the left while the destination ends near the right
  // edge leaves a negative width: nothing is drawn.
  FillScreen(0);
  // Skipping the 8 columns left of the source moves the destination to 18 + 8 = 26 and leaves a
  // width of 2; the right edge at 20 then makes it 20 - 26 = -6. Taken as unsigned, such a width
  // would be huge.
  ZQDrawSprite(0, -8, 0, 18, 0, 10, 10);
  screen = Screen();
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](std::uint16_t p) { return p == 0; }));
  // A list of two sprites.
  ZQSpriteRecord list[2] = {{0, 2, 0, 1, 1, 5, 5, {}}, {0, 4, 0, 1, 1, 6, 5, {}}};
  EXPECT_EQ(ZQDrawSprites(2, list), 0);
  EXPECT_EQ(Screen()[5 * 20 + 5], 3);
  EXPECT_EQ(Screen()[5 * 20 + 6], 5);
  EXPECT_EQ(ZQSpriteDraw(nullptr, 0, 0, 0, 0, 1, 1), -3);
  // Pixel reads outside the plane answer 0.
  EXPECT_EQ(ZQGetPlanePixel(0, 9, 9), 10);
  for (auto [x, y] : {std::pair{10, 0}, {0, 10}, {-1, 0}, {0, -1}}) {
    EXPECT_EQ(ZQGetPlanePixel(0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)), 0);
  }
  // Plane 7 was never created; reading from it answers 0 as well.
  EXPECT_EQ(ZQGetPlanePixel(7, 0, 0), 0);
}

TEST_F(PlaneTest, TintClampsEachChannel) {
  Start({}, 4, 1);
  ASSERT_EQ(ZQCreatePlane(0, 4, 1, 0), 0);
  auto* pixels = static_cast<std::uint16_t*>(ZQGetPlaneBits(ZQGetPlane(0, 0), 0));
  const std::uint16_t source[4] = {0x0000, 0xFFFF, 0x8410, 0x4208};
  std::copy(source, source + 4, pixels);
  // The last three arguments are added to red, green and blue on a scale of 0 to 255. An offset of
  // 300 or -300 exceeds that range, so it drives any starting value to the limit.
  ZQTintCopy16BPP(ZQGetPlane(0, 0), ZQGetDrawingPlane(), 0, 0, 4, 1, 0, 0, 300, -300, 8);
  // Red saturates at 255, green at 0, blue rises by one step of 8.
  const std::vector<std::uint16_t> expected = {0xF801, 0xF81F, 0xF811, 0xF809};
  EXPECT_EQ(Screen(), expected);
}

}  // namespace
