// vuvkabloomoart OUTDIR [--sheets DIR]: draws Kabloomo's blob sets and planes
// for both screen modes and all languages into OUTDIR, with the manifest
// kabloomo-art.raw that names their resource numbers, and the program's icon
// kabloomo-10.ico; with --sheets, also one contact sheet per mode and
// language and a picture of each plane.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "art.h"
#include "glyphs.h"
#include "numbering.h"
#include "plane_writer.h"
#include "shapes.h"

namespace {

namespace fs = std::filesystem;
using kabloomo::Sprite;

// Returns the exit code, so that main can report and leave in one statement.
int Fail(const std::string& why) {
  std::fprintf(stderr, "vuvkabloomoart: %s\n", why.c_str());
  return 1;
}

// Replaces an existing file. If the file can't be opened, the stream stays failed through the
// write and the result is false.
bool Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The picture as an indexed plane of at most 256 colours, opaque.
std::optional<std::vector<std::uint8_t>> IndexedPlane(const raster::Canvas& picture, std::string* error) {
  // The map keeps the 16-bit colours sorted and without duplicates, and the binary search below
  // depends on that order.
  std::map<std::uint16_t, std::uint32_t> counts;
  std::vector<std::uint16_t> pixels;
  for (std::uint32_t p : picture.pixels) {
    // Alpha is forced to full before the conversion, so that it plays no part in the plane's
    // colours.
    pixels.push_back(vuvpack::To565(p | 0xFF000000u));
    ++counts[pixels.back()];
  }
  std::vector<std::uint16_t> colours;
  std::vector<std::uint32_t> weights;
  // The two lists run in parallel: weights[i] is the number of pixels that have colours[i].
  for (auto [colour, count] : counts) colours.push_back(colour), weights.push_back(count);
  const vuvpack::Palette palette = vuvpack::MakePalette(colours, weights);
  vuvplane::IndexedPlane plane;
  plane.width = picture.width;
  plane.height = picture.height;
  // The game ships its planes with full 256-colour tables.
  plane.colours = palette.table;
  plane.colours.resize(256, 0);
  for (std::uint16_t p : pixels) {
    // The palette's indexOf is read by a colour's position in the sorted list. The search can't
    // miss, because the list was built from these same pixels.
    plane.indices.push_back(palette.indexOf[std::lower_bound(colours.begin(), colours.end(), p) - colours.begin()]);
  }
  return vuvplane::WriteIndexedPlane(plane, error);
}

// Every sprite in rows with its id under it, on a mid-grey ground.
raster::Canvas ContactSheet(std::vector<Sprite> sprites) {
  // The list is passed by value, so sorting it leaves the caller's order alone.
  std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.id < b.id; });
  constexpr int kWidth = 640, kGap = 4, kLabel = 9;
  std::string error;
  // Without the font the sheet is still drawn, just with no ids under the sprites.
  auto face = raster::Face::Open(raster::kDejaVuSans, 8, &error);
  struct Place { int x, y; };
  std::vector<Place> places;
  int x = kGap, y = kGap, rowHeight = 0;
  // All places are worked out before anything is drawn, because the sheet's height is known only
  // after the last row.
  for (const Sprite& s : sprites) {
    // Narrow sprites get at least 18 pixels, which leaves room for the id.
    const int w = std::max(s.width, 18);
    // A sprite that would pass the right edge starts a new row: at x = 600 with a width of 38, 642
    // is over 640. After a row 16 high, y goes from 4 to 4 + 16 + 9 + 4 = 33.
    if (x + w + kGap > kWidth) x = kGap, y += rowHeight + kLabel + kGap, rowHeight = 0;
    places.push_back({x, y});
    x += w + kGap;
    rowHeight = std::max(rowHeight, s.height);
  }
  raster::Canvas sheet(kWidth, y + rowHeight + kLabel + kGap, raster::Argb(255, 118, 128, 140));
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    raster::Canvas picture(s.width, s.height);
    picture.pixels = s.pixels;
    // A patch darker than the sheet shows the sprite's full box, even where its pixels are
    // transparent.
    sheet.fillRect(places[i].x, places[i].y, s.width, s.height, raster::Argb(255, 100, 110, 122));
    sheet.draw(picture, places[i].x, places[i].y);
    int pen = places[i].x;
    for (char c : std::to_string(s.id)) {
      if (face) pen += face->draw(sheet, static_cast<unsigned char>(c), pen, places[i].y + s.height + 8, raster::Argb(255, 255, 255, 255));
    }
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--sheets")) {
    std::fprintf(stderr, "usage: vuvkabloomoart OUTDIR [--sheets DIR]\n");
    return 2;
  }
  const fs::path outDir = argv[1];
  const std::string sheets = argc == 4 ? argv[3] : "";
  // With an error code the calls don't throw. A folder that couldn't be made shows up later, when
  // the first file in it can't be written.
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (!sheets.empty()) fs::create_directories(sheets, ec);

  kabloomo::Tools tools;
  std::string error;
  tools.emoji = raster::EmojiFace::Open(raster::kNotoColorEmoji, &error);
  if (!tools.emoji) return Fail(error);

  std::string manifest = "# Kabloomo's blob sets and planes, drawn by vuvkabloomoart.\n";
  // Writes the file first and its manifest line after, so the manifest names only files that were
  // written. A line reads "kBST 6700 kabloomo-set-6700.kbst".
  auto add = [&](const char* type, int number, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    if (!Write(outDir / name, bytes)) return false;
    manifest += std::string(type) + " " + std::to_string(number) + " " + name + "\n";
    return true;
  };
  std::vector<Sprite> shared;  // the same in both modes
  kabloomo::AddEggs(tools, shared);
  kabloomo::AddFieldObjects(tools, shared);
  kabloomo::AddFonts(shared);
  kabloomo::AddInterface(shared);
  // Words don't depend on the mode, so they are drawn once, ahead of the loop over the modes.
  std::map<int, std::vector<Sprite>> words;  // by language
  for (int language : kabloomo::kLanguages) {
    kabloomo::AddBannerWords(kabloomo::WordsFor(language), words[language]);
    kabloomo::AddScreenWords(kabloomo::WordsFor(language), words[language]);
  }
  for (int mode : kabloomo::kModes) {
    // A fresh copy for each mode, so that one mode's screen art doesn't end up in the other's
    // sets.
    std::vector<Sprite> sprites = shared;
    kabloomo::AddScreenArt(tools, mode, sprites);
    for (const kabloomo::SetSpec& set : kabloomo::kSets) {
      // Sets of words are written once per language. The others run once with language 0, which
      // SetResource takes as the sign for a mode-wide number.
      for (int language : set.words ? std::vector<int>(std::begin(kabloomo::kLanguages), std::end(kabloomo::kLanguages))
                                    : std::vector<int>{0}) {
        std::vector<Sprite> members;
        for (const Sprite& s : set.words ? words[language] : sprites) {
          // Sprites are sorted into sets by id alone; one for which SetOf gives -1 goes into no
          // set.
          if (kabloomo::SetOf(s.id) == set.id) members.push_back(s);
        }
        auto bytes = vuvpack::WriteBlobSet(members, vuvpack::BlobSetOptions{}, &error);
        if (!bytes) return Fail("set " + std::to_string(set.id) + ": " + error);
        // Set 10 in German (1031) for mode 68 gets 20000 + 1000 + 200 + 10 = 21210; set 4 of the
        // same mode gets 6804.
        const int number = kabloomo::SetResource(mode, set.id, language);
        if (!add("kBST", number, "kabloomo-set-" + std::to_string(number) + ".kbst", *bytes))
          return Fail("cannot write into " + outDir.string());
      }
    }
    for (const kabloomo::Plane& plane : kabloomo::Planes(tools, mode)) {
      auto bytes = IndexedPlane(plane.picture, &error);
      if (!bytes) return Fail("plane " + std::to_string(plane.id) + ": " + error);
      const int number = kabloomo::PlaneResource(mode, plane.id);
      if (!add("kPLN", number, "kabloomo-plane-" + std::to_string(number) + ".kpln", *bytes))
        return Fail("cannot write into " + outDir.string());
      // The picture is saved as drawn, with its colours from before the reduction to a palette.
      if (!sheets.empty() &&
          !raster::WritePng(sheets + "/plane-" + std::to_string(mode) + "-" + std::to_string(plane.id) + ".png",
                            plane.picture, &error))
        return Fail(error);
    }
    for (int language : kabloomo::kLanguages) {
      if (sheets.empty()) break;
      // Sheets show every sprite of the mode along with one language's words, including ids that
      // belong to no set.
      std::vector<Sprite> all = sprites;
      all.insert(all.end(), words[language].begin(), words[language].end());
      const std::string name = sheets + "/sheet-" + std::to_string(mode) + "-" + std::to_string(language) + ".png";
      if (!raster::WritePng(name, ContactSheet(all), &error)) return Fail(error);
    }
  }
  // Written directly and not through add, so the icon has no line in the manifest.
  if (!Write(outDir / "kabloomo-10.ico", kabloomo::IconFile(tools))) return Fail("cannot write the icon");
  // Comes last, when every file it lists has been written; a run that fails earlier writes no
  // manifest.
  if (!Write(outDir / "kabloomo-art.raw", std::vector<std::uint8_t>(manifest.begin(), manifest.end())))
    return Fail("cannot write the manifest");
  return 0;
}
