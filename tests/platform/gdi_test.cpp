// The GDI over RGB565 memory: DIB sections, windows' DCs on the device
// screen, BitBlt's clipping, fills and outlines, and object lifetimes.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ce/gdi.h"
#include "ce/testing.h"
#include "ce/testing_gdi.h"
#include "ce/user.h"

namespace {

// RGB565 keeps five bits of red on top: 255 >> 3 is 31, and 31 << 11 is 0xF800. Blue's 31 sits in
// the lowest five bits.
constexpr std::uint16_t kRed = 0xF800;
constexpr std::uint16_t kBlue = 0x001F;

// Starts each test on a 16-bit display and records how many DCs and objects are alive, so that
// NewDCs and NewObjects count what the test itself has added. Canvas gives a test a DC to draw on
// through the GDI and a pointer to read the same pixels directly.
class Gdi : public ::testing::Test {
 protected:
  // Resets what other tests change: one ends at a depth of 8, another with bitmap failures still
  // forced. The counts are taken last, so whatever starting the device makes belongs to the
  // baseline.
  void SetUp() override {
    ce::testing::StartDevice();
    ce::testing::SetDisplayDepth(16);
    ce::testing::FailBitmaps(false, false);
    dcs_ = ce::testing::LiveDCs();
    objects_ = ce::testing::LiveGdiObjects();
  }
  int NewDCs() const { return ce::testing::LiveDCs() - dcs_; }
  int NewObjects() const { return ce::testing::LiveGdiObjects() - objects_; }

  // A 16-bit DIB section selected into a new memory DC.
  ce::HDC Canvas(int width, int height, std::uint16_t** pixels, ce::HBITMAP* bitmap = nullptr) {
    ce::BITMAPINFO info{};
    // The negative height asks for top-down rows, so pixel (x, y) is at pixels[y * width + x].
    info.bmiHeader = {sizeof(ce::BITMAPINFOHEADER), width, -height, 1, 16, ce::BI_BITFIELDS, 0, 0, 0, 0, 0};
    // With BI_BITFIELDS the colour entries hold the channel masks, here five bits of red, six of
    // green and five of blue.
    info.bmiColors[0] = 0xF800, info.bmiColors[1] = 0x07E0, info.bmiColors[2] = 0x001F;
    void* bits = nullptr;
    ce::HBITMAP b = ce::CreateDIBSection(nullptr, &info, ce::DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_NE(b, nullptr);
    ce::HDC dc = ce::CreateCompatibleDC(nullptr);
    ce::SelectObject(dc, b);
    *pixels = static_cast<std::uint16_t*>(bits);
    // Handed out for callers that delete the bitmap or select it elsewhere. The pixel pointer is
    // good for as long as the bitmap lives.
    if (bitmap) *bitmap = b;
    return dc;
  }

  int dcs_ = 0;
  int objects_ = 0;
};

// One request and whether it should succeed. The colours are channel masks, left at zero for
// BI_RGB, and the height is passed as it stands, so negative means top-down.
struct DibCase {
  const char* what;
  int bits;
  ce::DWORD compression;
  ce::DWORD red, green, blue;
  int width, height;
  bool made;
};

TEST_F(Gdi, DibSectionsAreTopDownRowsWithoutPadding) {
  const DibCase cases[] = {
      {"565 odd width", 16, ce::BI_BITFIELDS, 0xF800, 0x07E0, 0x001F, 3, -2, true},
      {"32 bits plain", 32, ce::BI_RGB, 0, 0, 0, 5, -1, true},
      {"32 bits fields", 32, ce::BI_BITFIELDS, 0xFF0000, 0xFF00, 0xFF, 1, -1, true},
      {"555 is not this device's", 16, ce::BI_BITFIELDS, 0x7C00, 0x03E0, 0x001F, 3, -2, false},
      {"16 bits plain is 555", 16, ce::BI_RGB, 0, 0, 0, 3, -2, false},
      {"24 bits", 24, ce::BI_RGB, 0, 0, 0, 3, -2, false},
      {"zero width", 16, ce::BI_BITFIELDS, 0xF800, 0x07E0, 0x001F, 0, -2, false},
      {"zero height", 16, ce::BI_BITFIELDS, 0xF800, 0x07E0, 0x001F, 3, 0, false},
      {"bottom-up", 16, ce::BI_BITFIELDS, 0xF800, 0x07E0, 0x001F, 3, 2, false},
  };
  for (const DibCase& c : cases) {
    SCOPED_TRACE(c.what);
    ce::BITMAPINFO info{};
    info.bmiHeader = {sizeof(ce::BITMAPINFOHEADER), c.width, c.height, 1, static_cast<ce::WORD>(c.bits),
                      c.compression, 0, 0, 0, 0, 0};
    info.bmiColors[0] = c.red, info.bmiColors[1] = c.green, info.bmiColors[2] = c.blue;
    // Starts as a non-null value, so the check for null after a refusal proves that the call wrote
    // it.
    void* bits = reinterpret_cast<void*>(1);
    ce::HBITMAP b = ce::CreateDIBSection(nullptr, &info, ce::DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_EQ(b != nullptr, c.made);
    if (!b) {
      EXPECT_EQ(bits, nullptr);
      continue;
    }
    ce::BITMAP got{};
    ASSERT_EQ(ce::GetObject(b, sizeof(got), &got), static_cast<int>(sizeof(got)));
    EXPECT_EQ(got.bmWidth, c.width);
    // The header takes a negative height, but the bitmap reports a positive one.
    EXPECT_EQ(got.bmHeight, -c.height);
    // Three 16-bit pixels give 3 * 16 / 8 = 6 bytes, where a usual DIB row would be rounded up to
    // 8.
    EXPECT_EQ(got.bmWidthBytes, c.width * c.bits / 8);
    EXPECT_EQ(got.bmBitsPixel, c.bits);
    EXPECT_EQ(got.bmBits, bits);
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    // New pixels start at zero; for the first case that is 6 * 2 = 12 bytes.
    for (int i = 0; i < got.bmWidthBytes * got.bmHeight; ++i) ASSERT_EQ(bytes[i], 0);
    ce::DeleteObject(b);
  }
  // Covers the refused requests as well: they must not leave a half-made object behind.
  EXPECT_EQ(NewObjects(), 0);
}

TEST_F(Gdi, CompatibleBitmapsHideTheirPixelsAndFailuresCanBeForced) {
  ce::HBITMAP b = ce::CreateCompatibleBitmap(nullptr, 4, 2);
  ce::BITMAP got{};
  ASSERT_TRUE(ce::GetObject(b, sizeof(got), &got));
  EXPECT_EQ(got.bmBitsPixel, 16);
  // There is no address to draw through, unlike a DIB section's; such a bitmap is reached by way
  // of a DC.
  EXPECT_EQ(got.bmBits, nullptr);
  EXPECT_EQ(ce::CreateCompatibleBitmap(nullptr, 0, 2), nullptr);
  ce::DeleteObject(b);

  // The first flag fails DIB sections and the second compatible bitmaps.
  ce::testing::FailBitmaps(true, false);
  std::uint16_t* pixels = nullptr;
  ce::BITMAPINFO info{};
  // A format the table in the DIB test accepts, so the null below comes from the forced failure
  // and not from the request.
  info.bmiHeader = {sizeof(ce::BITMAPINFOHEADER), 2, -2, 1, 32, ce::BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(ce::CreateDIBSection(nullptr, &info, ce::DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels), nullptr, 0),
            nullptr);
  ce::testing::FailBitmaps(false, true);
  EXPECT_EQ(ce::CreateCompatibleBitmap(nullptr, 4, 2), nullptr);
  EXPECT_EQ(NewObjects(), 0);
}

// Leaves every message to DefWindowProc, so the test's FillRect is the one drawing call made for
// the window.
ce::LRESULT PlainProc(ce::HWND w, ce::UINT m, ce::WPARAM wp, ce::LPARAM lp) { return ce::DefWindowProc(w, m, wp, lp); }

TEST_F(Gdi, WindowDCDrawsAtTheWindowAndOnlyWhereItShows) {
  ce::WNDCLASS wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = u"GdiTest";
  ce::RegisterClass(&wc);
  // Under the task bar at the top, and partly under a top-most window.
  ce::HWND w = ce::CreateWindowEx(0, u"GdiTest", u"", ce::WS_POPUP | ce::WS_VISIBLE, 20, 10, 120, 100, nullptr,
                                  nullptr, nullptr, nullptr);
  ce::HWND front = ce::CreateWindowEx(ce::WS_EX_TOPMOST, u"GdiTest", u"", ce::WS_POPUP | ce::WS_VISIBLE, 100, 60, 80,
                                      80, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w && front);
  // Taken once both windows are up, so that pixels the fill must not touch can be compared with
  // what was there.
  std::vector<std::uint16_t> before = ce::testing::ScreenPixels();

  ce::HDC dc = ce::GetDC(w);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(ce::testing::LiveWindowDCs(), 1);
  ce::HBRUSH red = ce::CreateSolidBrush(ce::RGB(255, 0, 0));
  // Reaches past the window on all sides, so that clipping alone decides where the fill ends.
  ce::RECT all{-50, -50, 500, 500};
  EXPECT_EQ(ce::FillRect(dc, &all, red), 1);
  // The refused release leaves the DC alive, which is why the next one, with the right window,
  // still succeeds.
  EXPECT_EQ(ce::ReleaseDC(front, dc), 0);  // not that window's
  EXPECT_EQ(ce::ReleaseDC(w, dc), 1);
  EXPECT_EQ(ce::testing::LiveWindowDCs(), 0);
  ce::DeleteObject(red);

  std::vector<std::uint16_t> after = ce::testing::ScreenPixels();
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 240; ++x) {
      // Position 20,10 and size 120 by 100 cover columns 20 to 139 and rows 10 to 109.
      bool inWindow = x >= 20 && x < 140 && y >= 10 && y < 110;
      // The task bar covers the rows above 26, and the front window columns 100 to 179 and rows 60
      // to 139. So (110, 50) turns red, while (110, 70) and (30, 20) keep their old pixels.
      bool shows = inWindow && y >= 26 && !(x >= 100 && x < 180 && y >= 60 && y < 140);
      std::size_t at = static_cast<std::size_t>(y) * 240 + x;
      ASSERT_EQ(after[at], shows ? kRed : before[at]) << x << "," << y;
    }
  }
  ce::DestroyWindow(front);
  ce::DestroyWindow(w);
}

// x, y, width and height give the destination rectangle; sx and sy are the source point that lands
// on its top left corner.
struct BlitCase {
  const char* what;
  int x, y, width, height, sx, sy;
};

TEST_F(Gdi, BitBltCopiesOnlyWhereSourceAndDestinationBothHavePixels) {
  const BlitCase cases[] = {
      {"inside both", 1, 1, 3, 2, 0, 1},
      {"source starts before its bitmap", 0, 0, 4, 4, -2, -1},
      {"destination starts before its bitmap", -2, -3, 4, 4, 0, 0},
      {"larger than both", -1, -1, 20, 20, -3, 0},
      {"source wholly outside", 0, 0, 3, 3, 4, 0},
      {"nothing to copy", 0, 0, 0, 3, 0, 0},
  };
  constexpr int kSource = 4, kDest = 6;
  for (const BlitCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint16_t *src = nullptr, *dst = nullptr;
    ce::HBITMAP sb = nullptr, db = nullptr;
    ce::HDC s = Canvas(kSource, kSource, &src, &sb), d = Canvas(kDest, kDest, &dst, &db);
    // Each source pixel has its own value, 100 to 115, so a copy from the wrong place shows, and
    // none equals the destination's 0x1111.
    for (int i = 0; i < kSource * kSource; ++i) src[i] = static_cast<std::uint16_t>(100 + i);
    for (int i = 0; i < kDest * kDest; ++i) dst[i] = 0x1111;
    // Clipping is no failure: the call returns 1 even when no pixel is copied.
    EXPECT_EQ(ce::BitBlt(d, c.x, c.y, c.width, c.height, s, c.sx, c.sy, ce::SRCCOPY), 1);
    for (int y = 0; y < kDest; ++y) {
      for (int x = 0; x < kDest; ++x) {
        // Traces a destination pixel back to its source. With sx -2 and sy -1, destination (2, 1)
        // comes from source (0, 0) and becomes 100, while (1, 1) would come from column -1 and
        // stays as it was.
        int fx = c.sx + x - c.x, fy = c.sy + y - c.y;
        bool copied = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height && fx >= 0 && fx < kSource &&
                      fy >= 0 && fy < kSource;
        std::uint16_t want = copied ? static_cast<std::uint16_t>(100 + fy * kSource + fx) : 0x1111;
        ASSERT_EQ(dst[y * kDest + x], want) << x << "," << y;
      }
    }
    // The DCs go first, so the bitmaps are no longer selected when they are deleted and the counts
    // fall to zero.
    ce::DeleteDC(s);
    ce::DeleteDC(d);
    ce::DeleteObject(sb);
    ce::DeleteObject(db);
  }
  EXPECT_EQ(NewDCs(), 0);
  EXPECT_EQ(NewObjects(), 0);
}

TEST_F(Gdi, BitBltConvertsBetweenSixteenAndThirtyTwoBits) {
  ce::BITMAPINFO info{};
  info.bmiHeader = {sizeof(ce::BITMAPINFOHEADER), 2, -1, 1, 32, ce::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  ce::HBITMAP wide = ce::CreateDIBSection(nullptr, &info, ce::DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* xrgb = static_cast<std::uint32_t*>(bits);
  xrgb[0] = 0xFFFFFF;
  // Has low bits that 565 cannot hold, so the narrowing shows.
  xrgb[1] = 0x123456;
  ce::HDC w = ce::CreateCompatibleDC(nullptr);
  ce::SelectObject(w, wide);
  std::uint16_t* narrow = nullptr;
  ce::HDC n = Canvas(2, 1, &narrow);
  ce::BitBlt(n, 0, 0, 2, 1, w, 0, 0, ce::SRCCOPY);
  EXPECT_EQ(narrow[0], 0xFFFF);
  // Drops the low bits of each channel: 0x1000 | 0x01A0 | 0x000A is 0x11AA.
  EXPECT_EQ(narrow[1], ((0x12 & 0xF8) << 8) | ((0x34 & 0xFC) << 3) | (0x56 >> 3));
  ce::BitBlt(w, 0, 0, 2, 1, n, 0, 0, ce::SRCCOPY);
  // Widening has to fill the low bits as well; shifting 0xFFFF's channels up alone would give
  // 0xF8FCF8.
  EXPECT_EQ(xrgb[0], 0xFFFFFFu);  // white stays white
  EXPECT_EQ(ce::BitBlt(n, 0, 0, 2, 1, w, 0, 0, 0x008800C6), 0);  // only SRCCOPY
}

TEST_F(Gdi, RectangleAndFillRectStopBeforeTheRightAndBottomEdges) {
  std::uint16_t* p = nullptr;
  ce::HDC dc = Canvas(8, 6, &p);
  auto at = [&](int x, int y) { return p[y * 8 + x]; };
  ce::HPEN pen = ce::CreatePen(ce::PS_SOLID, 0, ce::RGB(255, 0, 0));
  ce::HBRUSH brush = ce::CreateSolidBrush(ce::RGB(0, 0, 255));
  ce::HGDIOBJ oldPen = ce::SelectObject(dc, pen);
  ce::HGDIOBJ oldBrush = ce::SelectObject(dc, brush);
  // SelectObject returns what it replaces, which shows that a new memory DC starts with the stock
  // black pen and white brush.
  EXPECT_EQ(oldPen, ce::GetStockObject(ce::BLACK_PEN));
  EXPECT_EQ(oldBrush, ce::GetStockObject(ce::WHITE_BRUSH));
  // Covers columns 1 to 4 and rows 1 to 3. The outline takes the outer pixel inside those bounds,
  // leaving columns 2 and 3 of row 2 to the brush.
  ce::Rectangle(dc, 1, 1, 5, 4);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
      bool edge = inside && (x == 1 || x == 4 || y == 1 || y == 3);
      ASSERT_EQ(at(x, y), edge ? kRed : inside ? kBlue : 0) << x << "," << y;
    }
  }
  ce::SelectObject(dc, ce::GetStockObject(ce::NULL_PEN));
  ce::RECT whole{0, 0, 8, 6};
  // Blackens the whole canvas so that the first rectangle cannot be mistaken for the second.
  ce::FillRect(dc, &whole, static_cast<ce::HBRUSH>(ce::GetStockObject(ce::BLACK_BRUSH)));
  // From 2,2 to 5,4 just columns 2 and 3 of row 2 are filled, one column and one row less than
  // with a pen.
  ce::Rectangle(dc, 2, 2, 5, 4);  // no outline: the fill ends a pixel short
  EXPECT_EQ(at(2, 2), kBlue);
  EXPECT_EQ(at(3, 2), kBlue);
  EXPECT_EQ(at(4, 2), 0);
  EXPECT_EQ(at(2, 3), 0);
  ce::RECT r{6, 4, 7, 5};
  ce::FillRect(dc, &r, brush);
  EXPECT_EQ(at(6, 4), kBlue);
  EXPECT_EQ(at(7, 4), 0);
  EXPECT_EQ(at(6, 5), 0);
  // Putting the old ones back first lets the pen and brush go at once, since a selected object
  // outlives its deletion.
  ce::SelectObject(dc, oldPen);
  ce::SelectObject(dc, oldBrush);
  ce::DeleteObject(pen);
  ce::DeleteObject(brush);
}

TEST_F(Gdi, AnObjectDeletedWhileSelectedGoesWhenItLeaves) {
  std::uint16_t* p = nullptr;
  ce::HBITMAP bitmap = nullptr;
  ce::HDC dc = Canvas(2, 2, &p, &bitmap);
  ce::HDC other = ce::CreateCompatibleDC(dc);
  EXPECT_EQ(ce::SelectObject(other, bitmap), nullptr);  // one DC at a time
  // Reports success although the bitmap is still selected in dc, so it stays counted until it is
  // replaced.
  EXPECT_EQ(ce::DeleteObject(bitmap), 1);
  EXPECT_EQ(NewObjects(), 1);
  ce::BITMAP info{};
  EXPECT_TRUE(ce::GetObject(bitmap, sizeof(info), &info));  // still drawable until it leaves
  ce::HBITMAP next = ce::CreateCompatibleBitmap(dc, 2, 2);
  // Pushes the deleted bitmap out, which ends it; the count stays at 1 because next is now alive
  // in its place.
  ce::SelectObject(dc, next);
  EXPECT_EQ(ce::GetObject(bitmap, sizeof(info), &info), 0);
  EXPECT_EQ(NewObjects(), 1);

  ce::HBRUSH brush = ce::CreateSolidBrush(ce::RGB(1, 2, 3));
  ce::SelectObject(dc, brush);
  ce::SelectObject(other, brush);  // brushes may sit in many DCs
  ce::DeleteObject(brush);
  // Like the first bitmap, next lives on while selected and goes with dc.
  ce::DeleteObject(next);
  ce::DeleteDC(dc);
  EXPECT_EQ(NewObjects(), 1);  // the brush, still in `other`
  ce::DeleteDC(other);
  EXPECT_EQ(NewObjects(), 0);
  EXPECT_EQ(NewDCs(), 0);
  // Deleting a stock object succeeds but has no effect, so it can still be fetched afterwards.
  EXPECT_EQ(ce::DeleteObject(ce::GetStockObject(ce::WHITE_BRUSH)), 1);
  EXPECT_NE(ce::GetStockObject(ce::WHITE_BRUSH), nullptr);
}

TEST_F(Gdi, DeviceCapsAnswerTheDisplay) {
  ce::HDC screen = ce::GetDC(nullptr);
  ce::HDC memory = ce::CreateCompatibleDC(screen);
  EXPECT_EQ(ce::GetDeviceCaps(screen, ce::BITSPIXEL), 16);
  EXPECT_EQ(ce::GetDeviceCaps(memory, ce::PLANES), 1);
  ce::testing::SetDisplayDepth(8);
  // The memory DC was made at 16 bits, yet it follows the display's present depth.
  EXPECT_EQ(ce::GetDeviceCaps(memory, ce::BITSPIXEL), 8);
  EXPECT_EQ(ce::DeleteDC(screen), 0);  // a window's DC is released, not deleted
  EXPECT_EQ(ce::ReleaseDC(nullptr, screen), 1);
  EXPECT_EQ(ce::DeleteDC(memory), 1);
  // A deleted DC answers 0 instead of its former depth.
  EXPECT_EQ(ce::GetDeviceCaps(memory, ce::BITSPIXEL), 0);
  EXPECT_EQ(NewDCs(), 0);
}

}  // namespace
