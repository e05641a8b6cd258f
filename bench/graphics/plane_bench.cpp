// Plane loading: one 240x320 JPEG-style decode beside libjpeg-turbo decoding
// the same picture (fast integer IDCT, box upsampling, straight to RGB565),
// and the load of an indexed (encoding 2) 240x320 plane in MB/s of pixels.
//
// libjpeg-turbo reads JSIMD_FORCENONE once per process: run this program
// with JSIMD_FORCENONE=1 for the plain-C comparison, and without it for
// libjpeg-turbo's SIMD.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstdio>

#include "ce/testing.h"
#include "graphics_state.h"
#include "jpeg_fixture.h"
#include "plane_writer.h"
#include "vuv/app.h"
#include "vuv/graphics/jpeg_decoder.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"

namespace {

constexpr int kWidth = 240, kHeight = 320, kQuality = 75;

struct Photo {
  std::vector<std::uint8_t> file;       // the JPEG file
  std::vector<std::uint8_t> container;  // the same entropy data in the engine's container
};

const Photo& ThePhoto() {
  static const Photo photo = [] {
    Photo p;
    p.file = jpegfixture::EncodeJpeg(jpegfixture::PhotoLike(kWidth, kHeight, 42), kWidth, kHeight, kQuality);
    p.container = jpegfixture::ToContainer(p.file, kQuality);
    return p;
  }();
  return photo;
}

void JpegStyleDecode(benchmark::State& state) {
  const Photo& photo = ThePhoto();
  std::vector<std::uint16_t> out(kWidth * kHeight);
  for (auto _ : state) {
    ZQJpegDecoder decoder;
    std::uint16_t w = 0, h = 0;
    std::uint32_t header = 0;
    decoder.init(photo.container.data(), static_cast<std::uint32_t>(photo.container.size()), &w, &h, &header);
    decoder.decode(photo.container.data() + header, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(JpegStyleDecode)->Unit(benchmark::kMicrosecond);

void LibjpegTurboDecode(benchmark::State& state) {
  const Photo& photo = ThePhoto();
  std::vector<std::uint16_t> out(kWidth * kHeight);
  for (auto _ : state) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, photo.file.data(), static_cast<unsigned long>(photo.file.size()));
    jpeg_read_header(&info, TRUE);
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.out_color_space = JCS_RGB565;
    info.dither_mode = JDITHER_NONE;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(out.data() + static_cast<std::size_t>(info.output_scanline) * kWidth);
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LibjpegTurboDecode)->Unit(benchmark::kMicrosecond);

// A plane of flat art: bands and discs in 200 colours, as the games ship.
std::vector<std::uint8_t> IndexedPlane() {
  vuvplane::IndexedPlane p;
  p.width = kWidth, p.height = kHeight;
  for (int i = 0; i < 200; ++i) p.colours.push_back(static_cast<std::uint16_t>(i * 331));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int dx = x - 120, dy = y - 160;
      int band = (y / 9 + x / 40) % 100;
      p.indices.push_back(static_cast<std::uint8_t>(dx * dx + dy * dy < 90 * 90 ? 100 + (x + y) % 100 : band));
    }
  }
  std::string error;
  return *vuvplane::WriteIndexedPlane(p, &error);
}

void IndexedPlaneLoad(benchmark::State& state) {
  static const bool started = [] {
    ce::testing::StartDevice({}, "planebench");
    vuv::graphics::ResetState();
    vuv::AppDescription().planeTableSize = 4;
    ZQStartGraphicsLayer();
    vuv::graphics::State().windowPlane.image = nullptr;  // no program: the whole screen's DCs
    return true;
  }();
  (void)started;
  const std::vector<std::uint8_t> resource = IndexedPlane();
  ZQPlane* plane = ZQGetPlane(0, 1);
  for (auto _ : state) {
    if (ZQLoadPlaneFromPLNMemPtr(plane, resource.data(), static_cast<std::uint32_t>(resource.size()), 0) != 0) {
      state.SkipWithError("the plane did not load");
      break;
    }
    ZQFreePlaneBitmaps(plane);
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 2);
  state.counters["resource_bytes"] = static_cast<double>(resource.size());
}
BENCHMARK(IndexedPlaneLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
