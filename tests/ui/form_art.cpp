// Writes the blob set of the form demo: a frame of eight pieces and a title
// bar of three, each piece one solid colour of its own (see form_demo.h).
#include <cstdio>
#include <fstream>

#include "form_demo.h"
#include "pack.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui_form_art OUT.kbst\n");
    return 2;
  }
  std::vector<vuvpack::Sprite> sprites;
  for (const formdemo::Piece& p : formdemo::kPieces) {
    sprites.push_back(
        vuvpack::Sprite{p.id, p.width, p.height,
                        std::vector<std::uint32_t>(static_cast<std::size_t>(p.width) * p.height, 0xFF000000u | p.rgb)});
  }
  std::string error;
  auto set = vuvpack::WriteBlobSet(sprites, {}, &error);
  if (!set) {
    std::fprintf(stderr, "ui_form_art: %s\n", error.c_str());
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(set->data()), static_cast<std::streamsize>(set->size()));
  return out ? 0 : 1;
}
