// The two bitmap fonts of the forms and menus, for a 10-pixel line with no
// gap after a glyph: light letters at 132 for dark grounds, dark ones at 275
// for light grounds.
#include <cstdio>
#include <cstdlib>

#include "art.h"
#include "font_set.h"

namespace kabloomo {

void AddFonts(std::vector<vuvpack::Sprite>& out) {
  for (auto [firstId, colour] : {std::pair{132, 0xFFFFFFu}, std::pair{275, 0x2A1A0Cu}}) {
    vuvfont::FontOptions options;
    options.firstId = firstId;
    options.mapSize = kBlobMapSize;
    options.pixelSize = 9;
    options.lineHeight = 10;
    options.colour = colour;
    std::string error;
    auto font = vuvfont::RenderFont(options, &error);
    if (!font) {
      std::fprintf(stderr, "vuvkabloomoart: font %d: %s\n", firstId, error.c_str());
      std::exit(1);
    }
    out.insert(out.end(), font->begin(), font->end());
  }
}

}  // namespace kabloomo
