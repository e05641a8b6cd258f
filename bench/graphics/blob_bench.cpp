// The blob layer's speed beside public peers on the same bytes and pixels:
//   decompress, in MB/s of output, beside zlib's raw inflate of the same
//     output bytes on one stream reset per block (no stream set-up, no
//     checksum), on generated art and a generated picture, and on each
//     photograph's 256-colour plane and the data area of 200 pieces of it;
//   blob drawing (opaque, blended at alpha 128, additive) onto a 240 x 320
//     RGB565 buffer, in pixels per second, beside pixman compositing the same
//     rectangles: OVER; for the blend OVER through a 50% mask and, its fast
//     form, a premultiplied half-alpha source OVER the screen; for the add
//     ADD through the mask and of the premultiplied source. The scenes are
//     200 generated sprites, and 200 pieces of each photograph.
// After the runs it prints the ratios of the medians, and the compressed
// sizes of our block and of zlib -9.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "median_ratios.h"
#include "pack.h"
#include "photos.h"
#include "vuv/app.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/decompress.h"
#include "vuv/graphics/pixel.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kScreenWidth = 240, kScreenHeight = 320;
constexpr int kPieces = 200;

// The data area of a blob set (span lists and indices).
Bytes DataArea(const std::vector<vuvpack::Sprite>& sprites) {
  std::string error;
  Bytes set = *vuvpack::WriteBlobSet(sprites, {false, false}, &error);
  const std::size_t colours = set[14] ? set[14] : 256;
  return Bytes(set.begin() + static_cast<std::ptrdiff_t>(16 + 2 * colours + 12 * sprites.size()), set.end());
}

// The generated art four times over.
Bytes ArtArea() {
  std::vector<vuvpack::Sprite> sprites;
  for (int copy = 0; copy < 4; ++copy) {
    for (vuvpack::Sprite s : vuvpack::GeneratedSprites(0)) {
      s.id += copy * 64;
      sprites.push_back(std::move(s));
    }
  }
  return DataArea(sprites);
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

// A short name for a photograph: the first word of its file name.
std::string Short(const photos::Photo& photo) {
  std::string name = photo.name.substr(0, photo.name.find('_'));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// --- decompression ---------------------------------------------------------------

struct Sample {
  std::string label;
  Bytes raw, ours, deflated, zlib9;
};

Bytes RawDeflate(const Bytes& raw) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&z, raw.size()));
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

Sample MakeSample(std::string label, Bytes raw) {
  Sample s{std::move(label), std::move(raw), {}, {}, {}};
  s.ours = vuvpack::CompressBlock(s.raw);
  s.deflated = RawDeflate(s.raw);
  uLongf size = compressBound(s.raw.size());
  s.zlib9.resize(size);
  compress2(s.zlib9.data(), &size, s.raw.data(), s.raw.size(), 9);
  s.zlib9.resize(size);
  return s;
}

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = [] {
    std::vector<Sample> all;
    all.push_back(MakeSample("art", ArtArea()));
    all.push_back(MakeSample("picture", Picture()));
    for (const photos::Photo& photo : photos::Photos()) {
      all.push_back(MakeSample(Short(photo) + "_plane", photos::Indexed(photo).indices));
      all.push_back(MakeSample(Short(photo) + "_pieces", DataArea(photos::Pieces(photo, kPieces, 7))));
    }
    return all;
  }();
  return samples;
}

// One raw inflate stream, reset for each block.
class RawInflater {
 public:
  RawInflater() { inflateInit2(&z_, -15); }
  ~RawInflater() { inflateEnd(&z_); }
  bool inflateInto(const Bytes& deflated, Bytes& out) {
    inflateReset(&z_);
    z_.next_in = const_cast<Bytef*>(deflated.data());
    z_.avail_in = static_cast<uInt>(deflated.size());
    z_.next_out = out.data();
    z_.avail_out = static_cast<uInt>(out.size());
    return inflate(&z_, Z_FINISH) == Z_STREAM_END && z_.avail_out == 0;
  }

 private:
  z_stream z_{};
};

void Decompress(benchmark::State& state, const Sample* s) {
  Bytes out(s->raw.size());
  if (vuv::graphics::decompress(s->ours.data(), s->ours.size(), out.data(), out.size()) !=
          static_cast<std::int64_t>(out.size()) ||
      out != s->raw) {
    state.SkipWithError("the block does not unpack to its bytes");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(vuv::graphics::decompress(s->ours.data(), s->ours.size(), out.data(), out.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s->raw.size()));
}

void RawInflate(benchmark::State& state, const Sample* s) {
  Bytes out(s->raw.size());
  RawInflater inflater;
  if (!inflater.inflateInto(s->deflated, out) || out != s->raw) {
    state.SkipWithError("zlib does not inflate to the same bytes");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(inflater.inflateInto(s->deflated, out));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s->raw.size()));
}

// --- drawing ---------------------------------------------------------------------

enum Mode { kOpaque, kBlend, kAdd };

// 200 placements of sprites that fit the screen.
struct Scene {
  std::string label;
  std::vector<vuvpack::Sprite> sprites;
  ZQBlobSet set;
  std::vector<int> sprite;  // per draw: the sprite's index and where it goes
  std::vector<std::pair<int, int>> where;
  std::vector<std::uint16_t> screen = std::vector<std::uint16_t>(kScreenWidth * kScreenHeight, 0x4208);
  std::int64_t pixels = 0;  // per frame: the rectangles drawn
};

std::unique_ptr<Scene> MakeScene(std::string label, std::vector<vuvpack::Sprite> sprites) {
  auto s = std::make_unique<Scene>();
  s->label = std::move(label);
  for (vuvpack::Sprite& sprite : sprites) {
    if (sprite.width <= kScreenWidth) s->sprites.push_back(std::move(sprite));
  }
  std::string error;
  Bytes kbst = *vuvpack::WriteBlobSet(s->sprites, {}, &error);
  s->set.loadFromMemory(kbst.data(), static_cast<std::uint32_t>(kbst.size()), 0);
  std::mt19937 random(3);
  for (int i = 0; i < kPieces; ++i) {
    const int k = i % static_cast<int>(s->sprites.size());
    const vuvpack::Sprite& sprite = s->sprites[static_cast<std::size_t>(k)];
    s->sprite.push_back(k);
    s->where.push_back({static_cast<int>(random() % (kScreenWidth - sprite.width + 1)),
                        static_cast<int>(random() % (kScreenHeight - sprite.height + 1))});
    s->pixels += sprite.width * sprite.height;
  }
  return s;
}

const std::vector<std::unique_ptr<Scene>>& Scenes() {
  static const std::vector<std::unique_ptr<Scene>> scenes = [] {
    vuv::AppDescription().blobMapSize = 2048;
    ZQStartGraphicsBlob();
    std::vector<std::unique_ptr<Scene>> all;
    all.push_back(MakeScene("generated", vuvpack::GeneratedSprites(0)));
    for (const photos::Photo& photo : photos::Photos()) {
      all.push_back(MakeScene(Short(photo), photos::Pieces(photo, kPieces, 11)));
    }
    return all;
  }();
  return scenes;
}

void DrawBlobs(benchmark::State& state, Scene* s, Mode mode) {
  const auto flags = static_cast<std::int16_t>(mode == kAdd ? ZQDRAW_ADDITIVE : 0);
  const auto alpha = static_cast<std::uint16_t>(mode == kOpaque ? 256 : 128);
  for (auto _ : state) {
    for (std::size_t i = 0; i < s->sprite.size(); ++i) {
      ZQDrawBlobCore(s->screen.data(), nullptr, kScreenWidth, &s->set.blobs()[s->sprite[i]],
                     static_cast<std::int16_t>(s->where[i].first), static_cast<std::int16_t>(s->where[i].second),
                     nullptr, flags, alpha);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * s->pixels);
}

// How pixman is asked: the operator, through a 50% mask or not, and the
// source's alpha (premultiplied; a pixel below 128 is clear, as in a blob).
struct PixmanForm {
  pixman_op_t op;
  bool halfMask;
  std::uint32_t alpha;
};

std::uint32_t Premultiplied(std::uint32_t argb, std::uint32_t alpha) {
  if (argb >> 24 < 128) return 0;
  auto scale = [&](int shift) { return ((argb >> shift & 0xFF) * alpha + 127) / 255 << shift; };
  return alpha << 24 | scale(16) | scale(8) | scale(0);
}

void Pixman(benchmark::State& state, Scene* s, PixmanForm form) {
  std::vector<std::vector<std::uint32_t>> bits;
  std::vector<pixman_image_t*> sources;
  for (const vuvpack::Sprite& sprite : s->sprites) {
    std::vector<std::uint32_t> b;
    for (std::uint32_t p : sprite.pixels) b.push_back(Premultiplied(p, form.alpha));
    bits.push_back(std::move(b));
    sources.push_back(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, sprite.width, sprite.height, bits.back().data(), sprite.width * 4));
  }
  pixman_image_t* screen = pixman_image_create_bits(
      PIXMAN_r5g6b5, kScreenWidth, kScreenHeight, reinterpret_cast<std::uint32_t*>(s->screen.data()), kScreenWidth * 2);
  const pixman_color_t half{0, 0, 0, 0x8080};
  pixman_image_t* mask = form.halfMask ? pixman_image_create_solid_fill(&half) : nullptr;
  for (auto _ : state) {
    for (std::size_t i = 0; i < s->sprite.size(); ++i) {
      const auto k = static_cast<std::size_t>(s->sprite[i]);
      pixman_image_composite32(form.op, sources[k], mask, screen, 0, 0, 0, 0, s->where[i].first, s->where[i].second,
                               s->sprites[k].width, s->sprites[k].height);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * s->pixels);
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(screen);
  for (pixman_image_t* image : sources) pixman_image_unref(image);
}

struct DrawCase {
  const char* name;
  Mode mode;
  // pixman's forms: the first is the one the ratio quotes.
  std::vector<std::pair<const char*, PixmanForm>> peers;
};

const std::vector<DrawCase>& DrawCases() {
  static const std::vector<DrawCase> cases = {
      {"opaque", kOpaque, {{"over", {PIXMAN_OP_OVER, false, 255}}}},
      {"blend128", kBlend,
       {{"over_premultiplied_half", {PIXMAN_OP_OVER, false, 128}}, {"over_half_mask", {PIXMAN_OP_OVER, true, 255}}}},
      {"add128", kAdd,
       {{"add_premultiplied_half", {PIXMAN_OP_ADD, false, 128}}, {"add_half_mask", {PIXMAN_OP_ADD, true, 255}}}},
  };
  return cases;
}

}  // namespace

int main(int argc, char** argv) {
  bench::InitializeInterleaved(&argc, argv);
  for (const Sample& s : Samples()) {
    benchmark::RegisterBenchmark(("Decompress/" + s.label).c_str(), Decompress, &s);
    benchmark::RegisterBenchmark(("RawInflate/" + s.label).c_str(), RawInflate, &s);
  }
  for (const auto& scene : Scenes()) {
    for (const DrawCase& c : DrawCases()) {
      const std::string at = std::string(c.name) + "/" + scene->label;
      benchmark::RegisterBenchmark(("DrawBlobs/" + at).c_str(), DrawBlobs, scene.get(), c.mode);
      for (const auto& [peer, form] : c.peers) {
        benchmark::RegisterBenchmark(("Pixman_" + std::string(peer) + "/" + at).c_str(), Pixman, scene.get(), form);
      }
    }
  }
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios of the medians (CPU time):\n");
  for (const Sample& s : Samples()) {
    reporter.printSpeedRatio("decompress, " + s.label + ":", "Decompress/" + s.label, "RawInflate/" + s.label, "3");
  }
  for (const auto& scene : Scenes()) {
    for (const DrawCase& c : DrawCases()) {
      const std::string at = std::string(c.name) + "/" + scene->label;
      for (std::size_t k = 0; k < c.peers.size(); ++k) {
        reporter.printSpeedRatio(at + " blobs:", "DrawBlobs/" + at, "Pixman_" + std::string(c.peers[k].first) + "/" + at,
                                 c.mode == kBlend && k == 0 ? "1.5" : "");
      }
    }
  }
  std::printf("\n");
  for (const Sample& s : Samples()) {
    std::printf("%-20s %7zu bytes: ours %7zu (%.3f), zlib -9 %7zu (%.3f)\n", s.label.c_str(), s.raw.size(),
                s.ours.size(), static_cast<double>(s.ours.size()) / s.raw.size(), s.zlib9.size(),
                static_cast<double>(s.zlib9.size()) / s.raw.size());
  }
  benchmark::Shutdown();
  return 0;
}
