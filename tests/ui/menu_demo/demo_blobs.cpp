// Writes the menu demo's two blob sets: its font (kBST 1) and the pieces of
// its soft keys, frames, arrows and separator (kBST 2).
//   menu_demo_blobs FONT.kbst PIECES.kbst
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "demo_ids.h"
#include "font_set.h"
#include "pack.h"

namespace {

using vuvpack::Sprite;

// Pixels lie row by row, so x, y is at y * w + x, the index Button and Arrow write to.
Sprite Fill(int id, int w, int h, std::uint32_t colour) {
  return Sprite{id, w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, colour)};
}

// A button: a light face with a dark rim.
Sprite Button(int id, std::uint32_t face) {
  Sprite s = Fill(id, 80, 24, face);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      // The rim is two pixels deep: of 80 x 24, columns 0, 1, 78 and 79 and rows 0, 1, 22 and 23
      // turn dark, leaving a face of 76 x 20.
      if (x < 2 || y < 2 || x >= s.width - 2 || y >= s.height - 2) s.pixels[y * s.width + x] = 0xFF203060u;
    }
  }
  return s;
}

// A triangle pointing left or right, 7 x 9.
Sprite Arrow(int id, bool right) {
  Sprite s = Fill(id, 7, 9, 0);
  for (int y = 0; y < 9; ++y) {
    // `reach` climbs from 0 in the first row to 4 in the middle one and falls back, so a row holds
    // 3 to 7 dark pixels. They start at the flat side, column 0 when pointing right and column 6
    // when pointing left; the rest keep the 0 from Fill.
    int reach = 4 - (y < 4 ? 4 - y : y - 4);
    for (int x = 0; x <= reach + 2; ++x) s.pixels[y * 7 + (right ? x : 6 - x)] = 0xFF203060u;
  }
  return s;
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: menu_demo_blobs FONT.kbst PIECES.kbst\n");
    return 2;
  }
  std::string error;
  vuvfont::FontOptions font;
  font.firstId = menudemo::kFont;
  font.pixelSize = 12;
  font.lineHeight = 15;
  font.colour = 0x101830;
  auto fontSet = vuvfont::WriteFontSet(font, &error);
  std::vector<Sprite> pieces = {Button(menudemo::kButton, 0xFFD8E0F0u), Button(menudemo::kButtonPressed, 0xFF90A8D8u),
                                Arrow(menudemo::kArrows[0], false), Arrow(menudemo::kArrows[1], true),
                                Fill(menudemo::kSeparator, 60, 2, 0xFF8090A0u)};
  for (int i = 0; i < 8; ++i) {
    // Even places are corners, 4 x 4; 1 and 5 are the edges running across, 8 x 4, and 3 and 7 the
    // upright ones, 4 x 8.
    bool corner = i % 2 == 0, across = i == 1 || i == 5;
    pieces.push_back(Fill(menudemo::kFrame[i],
                          corner   ? 4
                          : across ? 8
                                   : 4,
                          corner   ? 4
                          : across ? 4
                                   : 8,
                          corner ? 0xFF102050u : 0xFF3050A0u));
  }
  // Packed only once the font set exists, so `error` still holds the font's message when that step
  // failed.
  auto pieceSet = fontSet ? vuvpack::WriteBlobSet(pieces, {}, &error) : std::nullopt;
  if (!fontSet || !pieceSet) {
    std::fprintf(stderr, "menu_demo_blobs: %s\n", error.c_str());
    return 1;
  }
  return Write(argv[1], *fontSet) && Write(argv[2], *pieceSet) ? 0 : 1;
}
