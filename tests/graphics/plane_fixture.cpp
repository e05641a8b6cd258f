#include "plane_fixture.h"

#include "ce/testing.h"
#include "ce/testing_gdi.h"
#include "graphics_state.h"
#include "vuv/app.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"

namespace planefixture {
namespace {

void AppendU16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  AppendU16(out, v & 0xFFFF);
  AppendU16(out, v >> 16);
}

std::vector<std::uint8_t> InfoHeader(int width, int height, int bits, int colours) {
  std::vector<std::uint8_t> out;
  AppendU32(out, 40);
  AppendU32(out, static_cast<std::uint32_t>(width));
  AppendU32(out, static_cast<std::uint32_t>(height));  // bottom-up rows
  AppendU16(out, 1);
  AppendU16(out, static_cast<unsigned>(bits));
  for (int i = 0; i < 4; ++i) AppendU32(out, 0);
  AppendU32(out, static_cast<std::uint32_t>(colours));
  AppendU32(out, 0);
  return out;
}

}  // namespace

ce::testing::ResourceEntry Pln(int id, std::vector<std::uint8_t> bytes) {
  return {{0, u"kPLN"}, {static_cast<unsigned>(id), {}}, std::move(bytes)};
}

ce::testing::ResourceEntry Bitmap(int id, std::vector<std::uint8_t> bytes) {
  return {{2, {}}, {static_cast<unsigned>(id), {}}, std::move(bytes)};
}

std::vector<std::uint8_t> Dib24(int width, int height, const std::vector<std::uint16_t>& pixels) {
  std::vector<std::uint8_t> out = InfoHeader(width, height, 24, 0);
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  for (int y = height - 1; y >= 0; --y) {
    std::size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      std::uint16_t p = pixels[static_cast<std::size_t>(y) * width + x];
      out.push_back(static_cast<std::uint8_t>((p << 3) & 0xF8));
      out.push_back(static_cast<std::uint8_t>((p >> 3) & 0xFC));
      out.push_back(static_cast<std::uint8_t>((p >> 8) & 0xF8));
    }
    out.resize(start + stride, 0);
  }
  return out;
}

std::vector<std::uint8_t> Dib1(int width, int height, const std::vector<bool>& white) {
  std::vector<std::uint8_t> out = InfoHeader(width, height, 1, 2);
  AppendU32(out, 0x000000);
  AppendU32(out, 0xFFFFFF);
  const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  for (int y = height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < width; ++x) {
      if (white[static_cast<std::size_t>(y) * width + x]) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

void PlaneTest::Start(std::vector<ce::testing::ResourceEntry> resources, int width, int height) {
  ce::testing::StartDevice({}, "planetest");
  ce::testing::UseResources(std::move(resources));
  ce::testing::SetDisplayDepth(16);
  ce::testing::FailBitmaps(false, false);
  vuv::graphics::ResetState();
  vuv::AppDescription().planeTableSize = kPlaneCount;
  objectsAtStart_ = ce::testing::LiveGdiObjects();
  ASSERT_EQ(ZQStartGraphicsLayer(), 0);
  // No program runs, so there is no main window (a test before may have
  // left the shell's): the layer's window DCs are the whole screen's.
  vuv::graphics::State().windowPlane.image = nullptr;
  ASSERT_EQ(ZQSetLogicalScreen(16, 240, 320), 0);
  ASSERT_EQ(ZQCreateBackBuffer(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)), 0);
  started_ = true;
}

void PlaneTest::TearDown() {
  if (!started_) return;
  ZQDeleteAllPlanes();
  ZQStopGraphicsLayer();
  ce::testing::FailBitmaps(false, false);
  EXPECT_EQ(ce::testing::LiveGdiObjects(), objectsAtStart_);
}

std::vector<std::uint16_t> PlaneTest::Screen() const {
  const ZQPlane* p = ZQGetDrawingPlane();
  auto* pixels = static_cast<const std::uint16_t*>(ZQGetPlaneBits(p, 0));
  return std::vector<std::uint16_t>(pixels, pixels + static_cast<std::size_t>(p->width) * p->height);
}

void PlaneTest::FillScreen(std::uint16_t colour) {
  const ZQPlane* p = ZQGetDrawingPlane();
  auto* pixels = static_cast<std::uint16_t*>(ZQGetPlaneBits(p, 0));
  std::fill(pixels, pixels + static_cast<std::size_t>(p->width) * p->height, colour);
}

}  // namespace planefixture
