// Plane loading: a 240x320 JPEG-style decode beside libjpeg-turbo's
// scanline decoder on the same file (fast integer IDCT, box upsampling,
// straight to RGB565), on a generated picture and on each photograph; and
// the load of an indexed (encoding 2) 240x320 plane in MB/s of pixels, of
// flat art and of each photograph's 256-colour plane.
//
// libjpeg-turbo reads JSIMD_FORCENONE once per process: the program sets it
// to 1, for the comparison with its plain C, unless it is set already (0
// for libjpeg-turbo's SIMD).
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>

#include "ce/testing.h"
#include "graphics_state.h"
#include "jpeg_fixture.h"
#include "median_ratios.h"
#include "photos.h"
#include "plane_writer.h"
#include "vuv/app.h"
#include "vuv/graphics/jpeg_decoder.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"

namespace {

constexpr int kWidth = 240, kHeight = 320, kQuality = 75;

struct Picture {
  std::string label;
  std::vector<std::uint8_t> file;       // the JPEG file
  std::vector<std::uint8_t> container;  // the same entropy data in the engine's container
};

Picture MakePicture(std::string label, const std::vector<jpegfixture::Rgb>& pixels) {
  Picture p{std::move(label), jpegfixture::EncodeJpeg(pixels, kWidth, kHeight, kQuality), {}};
  p.container = jpegfixture::ToContainer(p.file, kQuality);
  return p;
}

// The generated picture, then the photographs.
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = [] {
    std::vector<Picture> all{MakePicture("generated", jpegfixture::PhotoLike(kWidth, kHeight, 42))};
    for (const photos::Photo& photo : photos::Photos()) {
      all.push_back(MakePicture(photo.name.substr(0, photo.name.find('_')), photo.pixels));
    }
    return all;
  }();
  return pictures;
}

void JpegStyleDecode(benchmark::State& state, const Picture* picture) {
  const Picture& photo = *picture;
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

void LibjpegTurboDecode(benchmark::State& state, const Picture* picture) {
  const Picture& photo = *picture;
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

// A plane of flat art: bands and discs in 200 colours, as the games ship.
std::vector<std::uint8_t> FlatPlane() {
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

void IndexedPlaneLoad(benchmark::State& state, std::vector<std::uint8_t> resource) {
  static const bool started = [] {
    ce::testing::StartDevice({}, "planebench");
    vuv::graphics::ResetState();
    vuv::AppDescription().planeTableSize = 4;
    ZQStartGraphicsLayer();
    vuv::graphics::State().windowPlane.image = nullptr;  // no program: the whole screen's DCs
    return true;
  }();
  (void)started;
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

}  // namespace

int main(int argc, char** argv) {
  setenv("JSIMD_FORCENONE", "1", 0);
  bench::InitializeInterleaved(&argc, argv);
  for (const Picture& p : Pictures()) {
    benchmark::RegisterBenchmark(("JpegStyleDecode/" + p.label).c_str(), JpegStyleDecode, &p)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("LibjpegTurboDecode/" + p.label).c_str(), LibjpegTurboDecode, &p)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("IndexedPlaneLoad/flat", IndexedPlaneLoad, FlatPlane())->Unit(benchmark::kMicrosecond);
  for (const photos::Photo& photo : photos::Photos()) {
    std::string error;
    benchmark::RegisterBenchmark(("IndexedPlaneLoad/" + photo.name.substr(0, photo.name.find('_'))).c_str(),
                                 IndexedPlaneLoad, *vuvplane::WriteIndexedPlane(photos::Indexed(photo), &error))
        ->Unit(benchmark::kMicrosecond);
  }
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios of the medians (CPU time), libjpeg-turbo %s:\n",
              std::getenv("JSIMD_FORCENONE") && std::string(std::getenv("JSIMD_FORCENONE")) == "1" ? "without SIMD"
                                                                                                   : "with its SIMD");
  for (const Picture& p : Pictures()) {
    reporter.printSpeedRatio("JPEG-style decode, " + p.label + ":", "JpegStyleDecode/" + p.label,
                             "LibjpegTurboDecode/" + p.label, "1.0 without SIMD");
  }
  benchmark::Shutdown();
  return 0;
}
