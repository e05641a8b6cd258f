// The blob layer's speed beside public peers on the same bytes and pixels:
//   decompress of generated art and of a 240 x 320 indexed picture, in MB/s
//     of output, beside zlib's inflate of the same output bytes;
//   blob drawing (opaque, blended at alpha 128, additive) onto a 240 x 320
//     RGB565 buffer, in pixels per second, beside pixman compositing the same
//     rectangles (OVER, OVER through a 50% mask, ADD through it).
// After the runs it prints the speed ratios, and the compressed sizes of our
// block and of zlib -9.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "pack.h"
#include "vuv/app.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/decompress.h"
#include "vuv/graphics/pixel.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kScreenWidth = 240, kScreenHeight = 320;

// The data area of the generated art's blob set (span lists and indices).
Bytes ArtArea() {
  std::vector<vuvpack::Sprite> sprites;
  for (int copy = 0; copy < 4; ++copy) {
    for (vuvpack::Sprite s : vuvpack::GeneratedSprites(0)) {
      s.id += copy * 64;
      sprites.push_back(std::move(s));
    }
  }
  std::string error;
  Bytes set = *vuvpack::WriteBlobSet(sprites, {false, false}, &error);
  const std::size_t colours = set[14] ? set[14] : 256;
  return Bytes(set.begin() + static_cast<std::ptrdiff_t>(16 + 2 * colours + 12 * sprites.size()), set.end());
}

// A flat-shaded indexed picture: bands, discs and a dither.
Bytes Picture() {
  Bytes p(kScreenWidth * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      int v = y / 12;
      const int dx = x - 120, dy = y - 160;
      if (dx * dx + dy * dy < 70 * 70) v = 40 + (dx * dx + dy * dy) / 400;
      if (x > 180 && y > 250 && (x + y) % 2) v = 90;
      p[static_cast<std::size_t>(y) * kScreenWidth + x] = static_cast<std::uint8_t>(v);
    }
  }
  return p;
}

struct Sample {
  Bytes raw, ours, zlib9;
};

const Sample& GetSample(int which) {
  static std::map<int, Sample> samples;
  auto it = samples.find(which);
  if (it != samples.end()) return it->second;
  Sample s;
  s.raw = which == 0 ? ArtArea() : Picture();
  s.ours = vuvpack::CompressBlock(s.raw);
  uLongf size = compressBound(s.raw.size());
  s.zlib9.resize(size);
  compress2(s.zlib9.data(), &size, s.raw.data(), s.raw.size(), 9);
  s.zlib9.resize(size);
  return samples.emplace(which, std::move(s)).first->second;
}

void BM_Decompress(benchmark::State& state) {
  const Sample& s = GetSample(static_cast<int>(state.range(0)));
  Bytes out(s.raw.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(vuv::graphics::decompress(s.ours.data(), s.ours.size(), out.data(), out.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.raw.size()));
}

void BM_ZlibInflate(benchmark::State& state) {
  const Sample& s = GetSample(static_cast<int>(state.range(0)));
  Bytes out(s.raw.size());
  for (auto _ : state) {
    uLongf size = out.size();
    benchmark::DoNotOptimize(uncompress(out.data(), &size, s.zlib9.data(), s.zlib9.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.raw.size()));
}

BENCHMARK(BM_Decompress)->Arg(0)->Arg(1);
BENCHMARK(BM_ZlibInflate)->Arg(0)->Arg(1);

// 200 placements of the generated sprites that fit the screen.
struct Scene {
  std::vector<vuvpack::Sprite> sprites;
  ZQBlobSet set;
  std::vector<std::pair<int, int>> at;  // per draw: sprite index, then position below
  std::vector<std::pair<int, int>> where;
  std::vector<std::uint16_t> screen = std::vector<std::uint16_t>(kScreenWidth * kScreenHeight, 0x4208);
  std::int64_t pixels = 0;  // per frame: the rectangles drawn
};

Scene& GetScene() {
  static Scene* scene = [] {
    auto* s = new Scene;
    for (const vuvpack::Sprite& sprite : vuvpack::GeneratedSprites(0)) {
      if (sprite.width <= kScreenWidth) s->sprites.push_back(sprite);
    }
    std::string error;
    Bytes kbst = *vuvpack::WriteBlobSet(s->sprites, {}, &error);
    vuv::AppDescription().blobMapSize = 2048;
    ZQStartGraphicsBlob();
    s->set.loadFromMemory(kbst.data(), static_cast<std::uint32_t>(kbst.size()), 0);
    std::mt19937 random(3);
    for (int i = 0; i < 200; ++i) {
      const int k = i % static_cast<int>(s->sprites.size());
      const vuvpack::Sprite& sprite = s->sprites[static_cast<std::size_t>(k)];
      s->at.push_back({k, 0});
      s->where.push_back({static_cast<int>(random() % (kScreenWidth - sprite.width + 1)),
                          static_cast<int>(random() % (kScreenHeight - sprite.height + 1))});
      s->pixels += sprite.width * sprite.height;
    }
    return s;
  }();
  return *scene;
}

void BM_DrawBlobs(benchmark::State& state) {
  Scene& s = GetScene();
  const auto flags = static_cast<std::int16_t>(state.range(0) == 2 ? ZQDRAW_ADDITIVE : 0);
  const auto alpha = static_cast<std::uint16_t>(state.range(0) == 0 ? 256 : 128);
  for (auto _ : state) {
    for (std::size_t i = 0; i < s.at.size(); ++i) {
      ZQDrawBlobCore(s.screen.data(), nullptr, kScreenWidth, &s.set.blobs()[s.at[i].first],
                     static_cast<std::int16_t>(s.where[i].first), static_cast<std::int16_t>(s.where[i].second), nullptr,
                     flags, alpha);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * s.pixels);
}

// pixman: each sprite an a8r8g8b8 image (premultiplied: opaque or clear),
// composited onto the r5g6b5 screen.
void BM_Pixman(benchmark::State& state) {
  Scene& s = GetScene();
  std::vector<std::vector<std::uint32_t>> bits;
  std::vector<pixman_image_t*> sources;
  for (const vuvpack::Sprite& sprite : s.sprites) {
    std::vector<std::uint32_t> b;
    for (std::uint32_t p : sprite.pixels) b.push_back(p >> 24 >= 128 ? (p | 0xFF000000u) : 0);
    bits.push_back(std::move(b));
    sources.push_back(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, sprite.width, sprite.height, bits.back().data(), sprite.width * 4));
  }
  pixman_image_t* screen = pixman_image_create_bits(
      PIXMAN_r5g6b5, kScreenWidth, kScreenHeight, reinterpret_cast<std::uint32_t*>(s.screen.data()), kScreenWidth * 2);
  const pixman_color_t half{0, 0, 0, 0x8080};
  pixman_image_t* mask = state.range(0) == 0 ? nullptr : pixman_image_create_solid_fill(&half);
  const pixman_op_t op = state.range(0) == 2 ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
  for (auto _ : state) {
    for (std::size_t i = 0; i < s.at.size(); ++i) {
      const vuvpack::Sprite& sprite = s.sprites[static_cast<std::size_t>(s.at[i].first)];
      pixman_image_composite32(op, sources[static_cast<std::size_t>(s.at[i].first)], mask, screen, 0, 0, 0, 0,
                               s.where[i].first, s.where[i].second, sprite.width, sprite.height);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * s.pixels);
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(screen);
  for (pixman_image_t* image : sources) pixman_image_unref(image);
}

BENCHMARK(BM_DrawBlobs)->Arg(0)->Arg(1)->Arg(2)->ArgName("opaque0_blend1_add2");
BENCHMARK(BM_Pixman)->Arg(0)->Arg(1)->Arg(2)->ArgName("over0_overhalf1_addhalf2");

// Keeps each run's time per iteration, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.iterations > 0) seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

void PrintRatio(const RatioReporter& r, const char* what, const std::string& ours, const std::string& peer) {
  auto a = r.seconds.find(ours), b = r.seconds.find(peer);
  if (a == r.seconds.end() || b == r.seconds.end()) return;
  std::printf("%-44s %.2f times the speed of %s\n", what, b->second / a->second, peer.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatio(reporter, "decompress, generated art:", "BM_Decompress/0", "BM_ZlibInflate/0");
  PrintRatio(reporter, "decompress, 240x320 picture:", "BM_Decompress/1", "BM_ZlibInflate/1");
  PrintRatio(reporter, "opaque blobs:", "BM_DrawBlobs/opaque0_blend1_add2:0", "BM_Pixman/over0_overhalf1_addhalf2:0");
  PrintRatio(reporter, "blended blobs (alpha 128):", "BM_DrawBlobs/opaque0_blend1_add2:1",
             "BM_Pixman/over0_overhalf1_addhalf2:1");
  PrintRatio(reporter, "additive blobs (alpha 128):", "BM_DrawBlobs/opaque0_blend1_add2:2",
             "BM_Pixman/over0_overhalf1_addhalf2:2");
  for (int which : {0, 1}) {
    const Sample& s = GetSample(which);
    std::printf("%-28s %7zu bytes: ours %7zu (%.3f), zlib -9 %7zu (%.3f)\n",
                which == 0 ? "generated art data area" : "240x320 indexed picture", s.raw.size(), s.ours.size(),
                static_cast<double>(s.ours.size()) / s.raw.size(), s.zlib9.size(),
                static_cast<double>(s.zlib9.size()) / s.raw.size());
  }
  return 0;
}
