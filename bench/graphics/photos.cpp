/*
 * Turns installed JPEG wallpapers into in-memory pictures of one fixed size. Photos decodes and
 * scales them once, on its first call, and keeps the result for the life of the process. Rgb565,
 * Indexed and Pieces each build a new value from a Photo, relying on the row-by-row order that
 * Scale writes, kWidth pixels to a row. Indexed goes through Rgb565, so its palette is made from
 * 16-bit colours.
 */
#include "photos.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

namespace photos {
namespace {

// Wallpapers of lomiri-wallpapers-16.04: bark with a bird, a sunset over
// hills, leaves against the sky.
const char* const kFolder = "/usr/share/backgrounds/";
const char* const kNames[] = {"Kleiber_by_Lukas_Baubkus", "sunset_by_Aitzol_Berasategi", "Dragonfly_by_Bolly"};

struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

// The file decoded at the smallest of libjpeg's scales that keeps at least
// twice the height wanted.
bool Decode(const std::string& path, Decoded* out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  // The denominator doubles, up to 8, while at least 640 rows would remain: a height of 2560 gives
  // 1280, then 640, and stops at a denominator of 4, as 320 would be too few.
  info.scale_num = 1;
  info.scale_denom = 1;
  while (info.scale_denom < 8 && info.image_height / (info.scale_denom * 2) >= 2 * kHeight) info.scale_denom *= 2;
  jpeg_start_decompress(&info);
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  out->rgb.resize(static_cast<std::size_t>(out->width) * out->height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->rgb.data() + static_cast<std::size_t>(info.output_scanline) * out->width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  // Scale counts on at least one source pixel for each output pixel in both directions. The loop
  // above looks only at the height, so a picture too narrow is refused here.
  return out->width >= kWidth && out->height >= kHeight;
}

// The middle of the picture at the screen's aspect, each pixel the average
// of the source pixels it covers.
std::vector<jpegfixture::Rgb> Scale(const Decoded& d) {
  // Source pixels per output pixel. The smaller ratio keeps the crop inside the picture: 1024 x
  // 640 gives min(2, 4.27) = 2, a crop of 480 x 640 that starts at left = 272.
  const double f = std::min(static_cast<double>(d.height) / kHeight, static_cast<double>(d.width) / kWidth);
  const double left = (d.width - kWidth * f) / 2, top = (d.height - kHeight * f) / 2;
  std::vector<jpegfixture::Rgb> pixels;
  for (int y = 0; y < kHeight; ++y) {
    // The max takes at least one row, and likewise one column below, so n is never zero in the
    // division.
    const int y0 = static_cast<int>(top + y * f), y1 = std::max(y0 + 1, static_cast<int>(top + (y + 1) * f));
    for (int x = 0; x < kWidth; ++x) {
      const int x0 = static_cast<int>(left + x * f), x1 = std::max(x0 + 1, static_cast<int>(left + (x + 1) * f));
      unsigned sum[3] = {0, 0, 0}, n = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx, ++n) {
          for (int c = 0; c < 3; ++c) sum[c] += d.rgb[(static_cast<std::size_t>(sy) * d.width + sx) * 3 + c];
        }
      }
      // Adding n / 2 rounds to the nearest: a sum of 7 over 4 pixels gives 9 / 4 = 2, not 1.
      pixels.push_back({static_cast<std::uint8_t>((sum[0] + n / 2) / n), static_cast<std::uint8_t>((sum[1] + n / 2) / n),
                        static_cast<std::uint8_t>((sum[2] + n / 2) / n)});
    }
  }
  return pixels;
}

// Whether a piece of the shape keeps the pixel at (x, y) of a w x h box.
bool Inside(int shape, int x, int y, int w, int h, double wobble) {
  // Pixel centres are mapped to -1..1 on both axes, so the circle test below gives an ellipse when
  // the box isn't square.
  const double u = (x + 0.5) / w * 2 - 1, v = (y + 0.5) / h * 2 - 1;
  switch (shape) {
    case 0:
      return true;
    case 1:
      return u * u + v * v <= 1;
    case 2:
      return std::fabs(u) + std::fabs(v) <= 1;
    default: {
      // A five-lobed outline whose radius runs between 0.5 and 1; wobble is a phase that turns the
      // lobes.
      const double r = 0.75 + 0.25 * std::sin(5 * std::atan2(v, u) + wobble);
      return u * u + v * v <= r * r;
    }
  }
}

}  // namespace

const std::vector<Photo>& Photos() {
  static const std::vector<Photo> photos = [] {
    std::vector<Photo> found;
    for (const char* name : kNames) {
      Decoded d;
      // A picture that Decode refuses is left out, so the later ones move to a lower index.
      if (Decode(std::string(kFolder) + name + ".jpg", &d)) found.push_back({name, Scale(d)});
    }
    if (found.empty()) {
      std::fprintf(stderr, "no photographs in %s (apt-get install lomiri-wallpapers-16.04)\n", kFolder);
    }
    return found;
  }();
  return photos;
}

const Photo* PhotoAt(std::size_t index) { return index < Photos().size() ? &Photos()[index] : nullptr; }

std::vector<std::uint16_t> Rgb565(const Photo& photo) {
  std::vector<std::uint16_t> pixels;
  for (const jpegfixture::Rgb& c : photo.pixels) pixels.push_back(jpegfixture::Pack565(c));
  return pixels;
}

vuvplane::IndexedPlane Indexed(const Photo& photo) {
  const std::vector<std::uint16_t> pixels = Rgb565(photo);
  std::map<std::uint16_t, std::uint32_t> counts;
  for (std::uint16_t c : pixels) ++counts[c];
  std::vector<std::uint16_t> colours;
  std::vector<std::uint32_t> weights;
  for (const auto& [colour, count] : counts) colours.push_back(colour), weights.push_back(count);
  const vuvpack::Palette palette = vuvpack::MakePalette(colours, weights);
  std::map<std::uint16_t, std::uint8_t> index;
  // indexOf runs parallel to colours, which the map listed in ascending order.
  for (std::size_t i = 0; i < colours.size(); ++i) index[colours[i]] = palette.indexOf[i];
  vuvplane::IndexedPlane plane;
  plane.width = kWidth, plane.height = kHeight;
  plane.colours = palette.table;
  for (std::uint16_t c : pixels) plane.indices.push_back(index[c]);
  return plane;
}

std::vector<vuvpack::Sprite> Pieces(const Photo& photo, int count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<vuvpack::Sprite> pieces;
  for (int i = 0; i < count; ++i) {
    vuvpack::Sprite s;
    s.id = i + 1;
    s.width = 16 + static_cast<int>(random() % 49);
    s.height = 16 + static_cast<int>(random() % 49);
    const int left = static_cast<int>(random() % (kWidth - s.width + 1));
    const int top = static_cast<int>(random() % (kHeight - s.height + 1));
    const int shape = i % 4;
    // Drawn for every shape, though only the last one uses it, so each piece takes five draws.
    // Adding or reordering draws changes the pieces a seed gives.
    const double wobble = static_cast<double>(random() % 628) / 100;
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        const jpegfixture::Rgb c = photo.pixels[static_cast<std::size_t>(top + y) * kWidth + left + x];
        const std::uint32_t rgb = static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b;
        // Pixels outside the shape keep their colour and get alpha 0.
        s.pixels.push_back(Inside(shape, x, y, s.width, s.height, wobble) ? 0xFF000000u | rgb : rgb);
      }
    }
    pieces.push_back(std::move(s));
  }
  return pieces;
}

}  // namespace photos
