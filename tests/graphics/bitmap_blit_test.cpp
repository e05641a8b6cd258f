// The device's BITMAP resources: LoadBitmap of 1-, 4-, 8- and 24-bit DIBs,
// and BitBlt from them into a 16-bit DIB section, monochrome bitmaps taking
// the destination DC's text and background colours.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ce/gdi.h"
#include "ce/resources.h"
#include "plane_fixture.h"
#include "rc.h"
#include "vuv/graphics/planes.h"

namespace {

using planefixture::Bitmap;
using planefixture::AppendU32;
using planefixture::IndexedDib;
using planefixture::PlaneTest;

// Packs 0xRRGGBB into RGB565 by dropping each channel's low bits, without rounding: 0x808080 gives
// 0x8000 | 0x0400 | 0x0010 = 0x8410. Red is in the high byte here, unlike in a COLORREF, which
// keeps it in the lowest.
std::uint16_t Pack(std::uint32_t rgb) {
  return static_cast<std::uint16_t>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb & 0xFF) >> 3));
}

// BITMAP `id` copied by BitBlt into a new 16-bit DIB section of its size,
// with the destination DC's colours set first when given.
std::vector<std::uint16_t> Blitted(int id, int width, int height, const ce::COLORREF* text = nullptr,
                                   const ce::COLORREF* back = nullptr) {
  ce::HBITMAP loaded = ce::LoadBitmap(nullptr, ce::MAKEINTRESOURCE(static_cast<unsigned>(id)));
  EXPECT_NE(loaded, nullptr);
  // The empty vector makes the caller's comparison fail, instead of the blit going on with a null
  // handle.
  if (!loaded) return {};
  ce::BITMAPINFO info{};
  // The negative height makes the section top-down, so `bits` starts at the top left pixel and the
  // result compares with rows listed top first. BI_BITFIELDS takes its three channel masks from
  // bmiColors.
  info.bmiHeader = {sizeof(ce::BITMAPINFOHEADER), width, -height, 1, 16, ce::BI_BITFIELDS, 0, 0, 0, 0, 0};
  info.bmiColors[0] = 0xF800, info.bmiColors[1] = 0x07E0, info.bmiColors[2] = 0x001F;
  void* bits = nullptr;
  ce::HBITMAP dib = ce::CreateDIBSection(nullptr, &info, ce::DIB_RGB_COLORS, &bits, nullptr, 0);
  ce::HDC from = ce::CreateCompatibleDC(nullptr), to = ce::CreateCompatibleDC(nullptr);
  ce::HGDIOBJ oldFrom = ce::SelectObject(from, loaded), oldTo = ce::SelectObject(to, dib);
  if (text) ce::SetTextColor(to, *text);
  if (back) ce::SetBkColor(to, *back);
  EXPECT_EQ(ce::BitBlt(to, 0, 0, width, height, from, 0, 0, ce::SRCCOPY), 1);
  auto* p = static_cast<const std::uint16_t*>(bits);
  // Copied before DeleteObject(dib) frees the memory behind `bits`. Reading width * height words
  // in one go needs rows without padding: DIB rows are rounded up to 4 bytes, so the width must be
  // even, as the callers' 6 and 4 are.
  std::vector<std::uint16_t> out(p, p + width * height);
  // The old objects go back first, because a bitmap has to be out of its DC before it is deleted.
  ce::SelectObject(from, oldFrom);
  ce::SelectObject(to, oldTo);
  ce::DeleteDC(from);
  ce::DeleteDC(to);
  ce::DeleteObject(loaded);
  ce::DeleteObject(dib);
  return out;
}

TEST_F(PlaneTest, BitmapsOfEveryDepthBlitIntoRgb565) {
  const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0xFFFFFF};
  // The second row is the first one shifted by a pixel, so rows taken in the wrong order would not
  // match.
  const std::vector<int> indices = {0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 0};
  std::vector<std::uint16_t> expected;
  for (int i : indices) expected.push_back(Pack(palette[static_cast<std::size_t>(i)]));
  // The 24-bit DIB is built from the packed RGB565 pixels, so one expected picture serves all
  // three depths.
  std::vector<std::uint16_t> colours = expected;
  // Six pixels leave a padded row at each depth: 3 bytes become 4, 6 become 8 and 18 become 20. A
  // reader that ignored the padding would shift the second row.
  Start({Bitmap(10, IndexedDib(6, 2, 4, palette, indices)), Bitmap(11, IndexedDib(6, 2, 8, palette, indices)),
         Bitmap(12, planefixture::Dib24(6, 2, colours))});
  for (int id : {10, 11, 12}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Blitted(id, 6, 2), expected);
  }
}

TEST_F(PlaneTest, MonochromeBitmapsTakeTheDestinationsColours) {
  // Index 1 is white, index 0 black; a grey entry counts as white.
  const std::vector<int> bits = {0, 1, 1, 0, 1, 0, 0, 1};
  Start({Bitmap(20, IndexedDib(4, 2, 1, {0x000000, 0xFFFFFF}, bits)),
         Bitmap(21, IndexedDib(4, 2, 1, {0x202020, 0xC0C0C0}, bits))});
  ce::HBITMAP mono = ce::LoadBitmap(nullptr, ce::MAKEINTRESOURCE(20));
  ce::BITMAP info{};
  ASSERT_EQ(ce::GetObject(mono, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmBitsPixel, 1);
  // Four 1-bit pixels need one byte, rounded up to the 2-byte row unit of a device bitmap. bmBits
  // is null because this is not a DIB section, whose pixels a program can reach.
  EXPECT_EQ(info.bmWidthBytes, 2);
  EXPECT_EQ(info.bmBits, nullptr);
  ce::DeleteObject(mono);
  // A 0 bit takes the text colour and a 1 bit the background, so red text on blue maps 0 and 1 to
  // 0xF800 and 0x001F. A new DC has black text on white, hence 0x0000 and 0xFFFF. The grey table
  // expects the same pair: its 0xC0C0C0 taken as a colour would give 0xC618.
  struct Case {
    const char* what;
    int id;
    bool colours;
    std::uint16_t zero, one;
  };
  const ce::COLORREF red = ce::RGB(255, 0, 0), blue = ce::RGB(0, 0, 255);
  for (const Case& c :
       {Case{"default colours", 20, false, 0x0000, 0xFFFF}, Case{"grey table", 21, false, 0x0000, 0xFFFF},
        Case{"text red, background blue", 20, true, 0xF800, 0x001F}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint16_t> expected;
    for (int b : bits) expected.push_back(b ? c.one : c.zero);
    EXPECT_EQ(Blitted(c.id, 4, 2, c.colours ? &red : nullptr, c.colours ? &blue : nullptr), expected);
  }
}

TEST_F(PlaneTest, LoadBitmapRefusesWhatItCannotRead) {
  // A 40-byte header, two 4-byte colours, then the pixels at offset 48. Rows of four 8-bit pixels
  // have no padding, so cutting the last byte removes a real pixel.
  std::vector<std::uint8_t> good = IndexedDib(4, 2, 8, {0, 0xFFFFFF}, {0, 1, 0, 1, 1, 0, 1, 0});
  // `b` is a copy, so each damaged DIB differs from `good` in one byte: offset 4 is the low byte
  // of the width, 14 that of the bit count, and 49 the second stored pixel.
  auto with = [](std::vector<std::uint8_t> b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
  };
  std::vector<std::uint8_t> cut = good;
  cut.resize(cut.size() - 1);
  Start({Bitmap(30, cut), Bitmap(31, with(good, 14, 7)), Bitmap(32, with(good, 48 + 1, 5)),
         Bitmap(33, with(good, 4, 0))});
  for (int id : {29, 30, 31, 32, 33}) {
    SCOPED_TRACE(id);  // missing, truncated, 7 bits, index 5 of 2, width 0
    EXPECT_EQ(ce::LoadBitmap(nullptr, ce::MAKEINTRESOURCE(static_cast<unsigned>(id))), nullptr);
  }
}

TEST_F(PlaneTest, ColourToMonochromeMarksTheSourceBackground) {
  // The bits all start at 0, so a 1 that shows up later was put there by the blit.
  Start({Bitmap(40, IndexedDib(3, 1, 1, {0x000000, 0xFFFFFF}, {0, 0, 0}))});
  ce::BITMAPINFO info{};
  info.bmiHeader = {sizeof(ce::BITMAPINFOHEADER), 3, -1, 1, 16, ce::BI_BITFIELDS, 0, 0, 0, 0, 0};
  info.bmiColors[0] = 0xF800, info.bmiColors[1] = 0x07E0, info.bmiColors[2] = 0x001F;
  void* bits = nullptr;
  ce::HBITMAP colour = ce::CreateDIBSection(nullptr, &info, ce::DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* p = static_cast<std::uint16_t*>(bits);
  p[0] = 0xF800, p[1] = 0x001F, p[2] = 0xF800;
  ce::HBITMAP mono = ce::LoadBitmap(nullptr, ce::MAKEINTRESOURCE(40));
  ce::HDC colourDc = ce::CreateCompatibleDC(nullptr), monoDc = ce::CreateCompatibleDC(nullptr);
  ce::HGDIOBJ oldColour = ce::SelectObject(colourDc, colour), oldMono = ce::SelectObject(monoDc, mono);
  // Red is the source's background: red pixels become 1, the blue one 0.
  ce::SetBkColor(colourDc, ce::RGB(255, 0, 0));
  ce::BitBlt(monoDc, 0, 0, 3, 1, colourDc, 0, 0, ce::SRCCOPY);
  // Wipes the colour pixels once the monochrome bitmap holds 1, 0, 1, so the values checked below
  // must come from those bits and not from the starting picture. The colour DC still has its red
  // background and default black text.
  std::fill(p, p + 3, 0x1234);
  // And back: 1 bits take the destination's background (red), 0 bits its
  // text colour (black).
  ce::BitBlt(colourDc, 0, 0, 3, 1, monoDc, 0, 0, ce::SRCCOPY);
  EXPECT_EQ(p[0], 0xF800);
  EXPECT_EQ(p[1], 0x0000);
  EXPECT_EQ(p[2], 0xF800);
  ce::SelectObject(colourDc, oldColour);
  ce::SelectObject(monoDc, oldMono);
  ce::DeleteDC(colourDc);
  ce::DeleteDC(monoDc);
  ce::DeleteObject(colour);
  ce::DeleteObject(mono);
}

// A BMP file around a DIB: its 14-byte header, `gap` spare bytes before the
// pixels (which a file may have), then the pixels.
std::string BmpFile(const std::vector<std::uint8_t>& dib, std::size_t pixelsAt, std::size_t gap) {
  // `pixelsAt` is the offset of the pixels within the DIB, after its header and colour table: 40
  // for the 24-bit image, 48 for the mask with two colours. The two parts are copied separately so
  // that the gap fits between them.
  std::vector<std::uint8_t> out = {'B', 'M'};
  AppendU32(out, static_cast<std::uint32_t>(14 + dib.size() + gap));
  AppendU32(out, 0);
  // The pixel offset must count the gap: 14 + 40 + 6 = 60 for the backdrop. A reader that assumed
  // 54 would take the 0xEE filler for pixels.
  AppendU32(out, static_cast<std::uint32_t>(14 + pixelsAt + gap));
  out.insert(out.end(), dib.begin(), dib.begin() + static_cast<std::ptrdiff_t>(pixelsAt));
  out.insert(out.end(), gap, 0xEE);
  out.insert(out.end(), dib.begin() + static_cast<std::ptrdiff_t>(pixelsAt), dib.end());
  return std::string(out.begin(), out.end());
}

// .bmp files in a resource folder become the BITMAPs a plane loads.
TEST_F(PlaneTest, BmpFilesCompileToThePlanesBitmaps) {
  namespace fs = std::filesystem;
  const std::vector<std::uint16_t> image = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
  const std::vector<std::uint8_t> colour = planefixture::Dib24(3, 2, image);
  const std::vector<std::uint8_t> mask = IndexedDib(3, 2, 1, {0x000000, 0xFFFFFF}, {1, 0, 0, 0, 0, 1});
  std::string pattern = (fs::temp_directory_path() / "vuv-bmp-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in `pattern`, so the folder path is built after
  // it.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  // Each temporary stream closes at the end of its statement, so the files are complete before
  // CompileFolder reads them.
  std::ofstream(folder / "backdrop-2000.bmp", std::ios::binary) << BmpFile(colour, 40, 6);
  std::ofstream(folder / "2200.bmp", std::ios::binary) << BmpFile(mask, 48, 0);
  std::vector<std::uint8_t> bundle;
  std::vector<std::string> errors;
  ASSERT_TRUE(vuvrc::CompileFolder(folder, {}, bundle, errors)) << (errors.empty() ? "" : errors[0]);
  // Files the compiler refuses, each with its reason.
  for (const auto& [name, content] : {std::pair<std::string, std::string>{"picture.bmp", BmpFile(colour, 40, 0)},
                                      {"2001.bmp", "BM and nothing else"},
                                      {"2002.bmp", BmpFile(colour, 40, 0).substr(0, 60)}}) {
    SCOPED_TRACE(name);
    // Made anew and removed for each case, so the one file in it is what causes the refusal. The
    // picture.bmp content is a whole file, which leaves its name, without a number, as the reason.
    // The last case keeps 60 of 78 bytes, 6 of them pixels.
    const fs::path bad = folder / "bad";
    fs::create_directories(bad);
    std::ofstream(bad / name, std::ios::binary) << content;
    std::vector<std::uint8_t> refused;
    std::vector<std::string> reasons;
    EXPECT_FALSE(vuvrc::CompileFolder(bad, {}, refused, reasons));
    EXPECT_FALSE(reasons.empty());
    fs::remove_all(bad);
  }
  // The compiled bundle is in memory, so the source files can go before the plane is loaded from
  // it.
  fs::remove_all(folder);
  Start({});
  ASSERT_TRUE(ce::testing::UseBundle(bundle));
  ASSERT_EQ(ZQLoadPlane(0), 0);
  // Pixel i lies at column i % 3, row i / 3: i = 4 is (1, 1), 0x0000.
  for (std::int16_t i = 0; i < 6; ++i) EXPECT_EQ(ZQGetPlanePixel(0, i % 3, i / 3), image[static_cast<std::size_t>(i)]);
  // The 1-bit file comes back as 16-bit words, 0xFFFF for index 1 and 0 for index 0. m[5] is the
  // last pixel of the second row, so it checks the row order too.
  auto* m = static_cast<const std::uint16_t*>(ZQGetPlaneBits(ZQGetPlane(0, 0), 1));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m[0], 0xFFFF);
  EXPECT_EQ(m[1], 0);
  EXPECT_EQ(m[5], 0xFFFF);
}

}  // namespace
