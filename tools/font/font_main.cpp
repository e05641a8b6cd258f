// vuvfont: renders the glyph order into a bitmap-font blob set.
//   vuvfont OUT.kbst --first-id N [--map-size M] [--size PX] [--line-height H]
//           [--colour RRGGBB] [--face TTF] [--sheet PNG]
#include <cstdio>
#include <fstream>
#include <string>

#include "font_set.h"

namespace {

// Turns the command line into font options, renders the glyph sprites, packs them as a blob set
// and writes the bytes to the output path, with an optional PNG sheet last. Rendering and packing
// finish before the output is opened, so a failure there leaves an earlier file untouched. The
// exit code is 2 for a malformed command line, 1 for a bad value or a failed step, and 0 on
// success.
int Usage() {
  std::fprintf(stderr,
               "usage: vuvfont OUT.kbst --first-id N [--map-size M] [--size PX] [--line-height H]\n"
               "               [--colour RRGGBB] [--face TTF] [--sheet PNG]\n");
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vuvfont: %s\n", message.c_str());
  return 1;
}

// The whole text must be consumed: "12px" stops at the p and is refused, as is an empty string. An
// overflowing number comes back as the limit of long, which the callers' range checks reject.
bool Number(const char* text, int base, long* value) {
  char* end = nullptr;
  *value = std::strtol(text, &end, base);
  return *text != '\0' && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string out = argv[1];
  vuvfont::FontOptions options;
  std::string sheet;
  bool haveId = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    long n = 0;
    if (arg == "--face") {
      options.face = value;
    } else if (arg == "--sheet") {
      sheet = value;
    } else if (arg == "--colour") {
      if (!Number(value, 16, &n) || n < 0 || n > 0xFFFFFF) return Fail("--colour takes six hex digits");
      options.colour = static_cast<std::uint32_t>(n);
    } else if (!Number(value, 10, &n) || n < -100000 || n > 100000) {
      return Fail(arg + " takes a number");
    } else if (arg == "--first-id") {
      // The range test above bounds n to 100000 either way, so the narrowing casts to int lose
      // nothing.
      options.firstId = static_cast<int>(n);
      haveId = true;
    } else if (arg == "--map-size") {
      options.mapSize = static_cast<int>(n);
    } else if (arg == "--size") {
      options.pixelSize = static_cast<int>(n);
    } else if (arg == "--line-height") {
      options.lineHeight = static_cast<int>(n);
    } else {
      return Usage();
    }
  }
  // The options default to id 0, so this flag is what tells a forgotten --first-id from an
  // explicit 0.
  if (!haveId) return Usage();
  std::string error;
  std::optional<std::vector<vuvpack::Sprite>> sprites = vuvfont::RenderFont(options, &error);
  if (!sprites) return Fail(error);
  std::optional<std::vector<std::uint8_t>> set = vuvpack::WriteBlobSet(*sprites, vuvpack::BlobSetOptions{}, &error);
  if (!set) return Fail(error);
  std::ofstream file(out, std::ios::binary);
  file.write(reinterpret_cast<const char*>(set->data()), static_cast<std::streamsize>(set->size()));
  if (!file) return Fail("cannot write " + out);
  if (!sheet.empty() && !raster::WritePng(sheet, vuvfont::ContactSheet(*sprites), &error)) return Fail(error);
  return 0;
}
