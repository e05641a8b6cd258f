// Kabloomo's art: every blob of the game's blob sets and its planes, drawn by
// code for one screen mode (67: 240 x 240, 68: 240 x 320) and, for the blobs
// that carry words, one language.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "emoji.h"
#include "pack.h"

namespace kabloomo {

using Sprite = vuvpack::Sprite;

constexpr int kModes[] = {67, 68};
// The UI languages, in the order of the resource numbers.
constexpr int kLanguages[] = {1033, 1031, 1034, 1036, 1040, 1046};
constexpr int kBlobMapSize = 550;

// What the pictures are drawn with.
struct Tools {
  std::unique_ptr<raster::EmojiFace> emoji;

  // A picture of the emoji fitted into w x h; a fault stops the generator,
  // since a missing picture must not go unnoticed.
  raster::Canvas Emoji(char32_t codePoint, int w, int h) const;

 private:
  // Each emoji's full-size picture, decoded once.
  mutable std::map<char32_t, raster::Canvas> pictures_;
};

// The words that art carries, in one language.
struct Words {
  std::string combos[7];       // "Combo", then the names of combos 4 to 9
  std::string warning;         // the creature is coming
  std::string roundCleared;
  std::string gameOver;        // the statistics title
  std::string paused;
  std::string stomped, endless, instructions;
  std::string easy, normal, hard;
  std::string back;
};
const Words& WordsFor(int language);

// One sprite of a picture drawn at its blob id.
vuvpack::Sprite ToSprite(int id, const raster::Canvas& picture);

// The groups of blobs, each by its blob ids. `mode` only changes what the
// screen sizes change.
void AddEggs(const Tools& tools, std::vector<vuvpack::Sprite>& out);             // 0-35
void AddFieldObjects(const Tools& tools, std::vector<vuvpack::Sprite>& out);     // 36-60, 68-71, 73, 77-86
void AddBannerWords(const Words& words, std::vector<vuvpack::Sprite>& out);      // 61-67, 72, 74-76
void AddScreenArt(const Tools& tools, int mode, std::vector<vuvpack::Sprite>& out);  // 87, 90-92, 100-105, 128-131
void AddScreenWords(const Words& words, std::vector<vuvpack::Sprite>& out);      // 88, 89, 93-99
void AddFonts(std::vector<vuvpack::Sprite>& out);                                // 132-274, 275-417
void AddInterface(std::vector<vuvpack::Sprite>& out);                            // 418-470

// A word in a bold face, as large as fits in w x h (and at most `size`
// pixels when given), centred, in `ink` with an outline `outline` pixels wide
// in `edge` (none when 0).
raster::Canvas Word(const std::string& utf8, int w, int h, std::uint32_t ink, std::uint32_t edge, int outline,
                    int size = 0);
// The largest size at which the word fits: words shown side by side take the
// smallest of theirs, so that they match.
int WordSize(const std::string& utf8, int w, int h, int outline);

// The picture centred on a transparent w x h canvas, cut where it is larger.
raster::Canvas Centred(const raster::Canvas& picture, int w, int h);

// The planes of a mode: 2 the forest, 3 the foot, 7 the side walls, 8 the
// ceiling and bottom, as RGBA pictures.
struct Plane {
  int id = 0;
  raster::Canvas picture;
};
std::vector<Plane> Planes(const Tools& tools, int mode);

// The program's icon as an icon file (ICON 10).
std::vector<std::uint8_t> IconFile(const Tools& tools);

// A small deterministic random source for textures.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  // 0 <= value < 1
  double Unit() { return (Next() & 0xFFFF) / 65536.0; }

 private:
  std::uint32_t state_;
};

}  // namespace kabloomo
