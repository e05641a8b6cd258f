/*
 * Builds a repeatable noisy picture, compresses it in memory, and turns the resulting file into
 * two things to compare: input for the engine's decoder and the pixels an external djpeg process
 * decodes from it. PhotoLike feeds EncodeJpeg, and its bytes go to both ToContainer and
 * DjpegRgb565. ToContainer drops the tables and refuses other kinds of JPEG, so the encoder
 * settings and that parser have to stay in step. The quality given to ToContainer is stored
 * unchecked and must be the one used for encoding.
 */
#include "jpeg_fixture.h"

#include <jpeglib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace jpegfixture {
namespace {

// Clamping before the cast makes grain that overshoots saturate instead of wrapping: -3 gives 0
// and 260 gives 255.
std::uint8_t Clamp8(double v) { return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); }

// The caller makes sure that at + 1 is inside the vector.
std::uint16_t ReadU16BE(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}

void AppendU16LE(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

// Low bits are cut, not rounded: {255, 128, 8} gives 0xF800 | 0x0400 | 0x0001 = 0xFC01.
std::uint16_t Pack565(Rgb c) {
  return static_cast<std::uint16_t>(((c.r & 0xF8) << 8) | ((c.g & 0xFC) << 3) | (c.b >> 3));
}

std::vector<Rgb> PhotoLike(int width, int height, std::uint32_t seed) {
  // The standard leaves the distributions' algorithms open, so a seed repeats its picture with one
  // standard library but may not with another.
  std::mt19937 random(seed);
  std::normal_distribution<double> grain(0.0, 6.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  struct Blob {
    double x, y, radius, r, g, b;
  };
  std::vector<Blob> blobs(6);
  for (Blob& blob : blobs) {
    // Braces evaluate left to right, which fixes the order of the draws. The radius is at least 4,
    // so the division by it below is never by zero.
    blob = Blob{unit(random) * width, unit(random) * height, 4 + unit(random) * (width + height) / 4.0,
                unit(random) * 255,   unit(random) * 255,    unit(random) * 255};
  }
  std::vector<Rgb> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A sky-to-ground gradient with a horizon line.
      double t = height > 1 ? static_cast<double>(y) / (height - 1) : 0.0;
      double r = 90 + 120 * t, g = 140 + 60 * std::sin(x * 0.05), b = 230 - 150 * t;
      // The hard edge: with height 30, rows 21 and below are darkened.
      if (y > height * 2 / 3) r *= 0.6, g *= 0.8, b *= 0.4;
      for (const Blob& blob : blobs) {
        double d = std::hypot(x - blob.x, y - blob.y) / blob.radius;
        // The weight is 1 at the blob's centre and about 0.37 one radius away; later blobs blend
        // over earlier ones.
        double w = std::exp(-d * d);
        r += (blob.r - r) * w, g += (blob.g - g) * w, b += (blob.b - b) * w;
      }
      // One draw serves all three channels, so the grain changes brightness rather than hue until
      // a channel clamps.
      double n = grain(random);
      pixels[static_cast<std::size_t>(y) * width + x] = Rgb{Clamp8(r + n), Clamp8(g + n), Clamp8(b + n)};
    }
  }
  return pixels;
}

std::vector<std::uint8_t> EncodeJpeg(const std::vector<Rgb>& pixels, int width, int height, int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error handler must be in place before the create call, which can already report through
  // it. The standard handler exits the process on a fatal error, so no failure is returned from
  // here.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs the input colour space set first, and overwrites the settings below if called after
  // them.
  jpeg_set_defaults(&info);
  // The standard tables at this quality, held to baseline's 1..255.
  jpeg_set_quality(&info, quality, TRUE);
  info.comp_info[0].h_samp_factor = 2, info.comp_info[0].v_samp_factor = 2;
  info.comp_info[1].h_samp_factor = 1, info.comp_info[1].v_samp_factor = 1;
  info.comp_info[2].h_samp_factor = 1, info.comp_info[2].v_samp_factor = 1;
  // The container carries no Huffman tables, so the scan has to use the standard ones.
  info.optimize_coding = FALSE;
  info.restart_interval = 0;
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    const Rgb* from = pixels.data() + static_cast<std::size_t>(info.next_scanline) * width;
    for (int x = 0; x < width; ++x) row[x * 3] = from[x].r, row[x * 3 + 1] = from[x].g, row[x * 3 + 2] = from[x].b;
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // The buffer and size are final only after jpeg_finish_compress. The library allocated the
  // buffer with malloc and leaves it to the caller, hence the copy and the free.
  std::vector<std::uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

std::vector<std::uint8_t> ToContainer(const std::vector<std::uint8_t>& file, int quality) {
  // Walk the marker segments to the frame header and the scan.
  std::size_t at = 2;
  int width = 0, height = 0;
  while (at + 4 <= file.size()) {
    if (file[at] != 0xFF) return {};
    std::uint8_t marker = file[at + 1];
    std::size_t length = ReadU16BE(file, at + 2);
    // In the frame header the height comes before the width, after one byte of sample precision.
    if (marker == 0xC0 && at + 9 <= file.size()) {
      height = ReadU16BE(file, at + 5);
      width = ReadU16BE(file, at + 7);
    } else if (marker == 0xC1 || marker == 0xC2 || marker == 0xDD) {
      return {};  // not baseline, or with restart intervals
    }
    // The length counts its own two bytes but not the marker's: a length of 16 moves 18 bytes on.
    // After the scan header this lands on the first entropy-coded byte.
    at += 2 + length;
    if (marker == 0xDA) break;
  }
  if (!width || !height || at > file.size()) return {};
  std::vector<std::uint8_t> out;
  AppendU16LE(out, static_cast<unsigned>(width));
  AppendU16LE(out, static_cast<unsigned>(height));
  AppendU16LE(out, static_cast<unsigned>(quality));
  for (; at < file.size(); ++at) {
    std::uint8_t b = file[at];
    if (b != 0xFF) {
      out.push_back(b);
      continue;
    }
    if (at + 1 >= file.size()) return {};
    std::uint8_t next = file[at + 1];
    if (next == 0x00) {
      out.push_back(0xFF);
      // Together with the loop's own step this passes both bytes, so FF 00 3C becomes FF 3C.
      ++at;
    } else if (next == 0xD9) {
      return out;
    } else {
      return {};  // a restart or another marker inside the scan
    }
  }
  return {};
}

std::vector<std::uint16_t> DjpegRgb565(const std::vector<std::uint8_t>& file, std::string* error) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side apart; calls within one process share
  // the paths and must not overlap.
  fs::path dir = fs::temp_directory_path() / ("vuv-djpeg-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path in = dir / "in.jpg", out = dir / "out.ppm";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // djpeg opens it.
  std::ofstream(in, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  std::string command =
      "JSIMD_FORCENONE=1 djpeg -dct fast -nosmooth -ppm -outfile '" + out.string() + "' '" + in.string() + "' 2>&1";
  int status = std::system(command.c_str());
  std::vector<std::uint16_t> pixels;
  std::ifstream ppm(out, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, max = 0;
  if (status != 0 || !(ppm >> magic >> width >> height >> max) || magic != "P6" || max != 255) {
    if (error) *error = "djpeg failed (status " + std::to_string(status) + "): " + command;
    fs::remove_all(dir);
    return pixels;
  }
  // Extraction stops before the single whitespace byte that ends the header; left in place, it
  // would shift every sample by one.
  ppm.get();
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  ppm.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  for (std::size_t i = 0; i < rgb.size(); i += 3) pixels.push_back(Pack565(Rgb{rgb[i], rgb[i + 1], rgb[i + 2]}));
  fs::remove_all(dir);
  return pixels;
}

}  // namespace jpegfixture
