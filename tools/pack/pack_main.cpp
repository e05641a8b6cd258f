// vuvpack: writes compressed blocks and blob sets from the command line.
//   vuvpack block IN OUT                         IN's bytes as a compressed block
//   vuvpack kbst OUT [--first-id N] [--raw] [--generated] [PNG...]
//                                                a blob set of the generated sprites and/or the
//                                                PNG files, ids counting up from N (0); --raw
//                                                leaves the data area uncompressed
//   vuvpack pngs DIR [--first-id N]              the generated sprites as DIR/<id>.png
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pack.h"

namespace {

// Turns the command line into one of three jobs and reports the result as the exit code: 0 for
// success, 1 for a failed job, 2 for wrong usage. main strips the program and command names, and
// each job gets the remaining arguments. The jobs pass data through memory as whole byte vectors
// or sprites, and leave the formats to the vuvpack functions.
int Usage() {
  std::fprintf(stderr,
               "usage: vuvpack block IN OUT\n"
               "       vuvpack kbst OUT [--first-id N] [--raw] [--generated] [PNG...]\n"
               "       vuvpack pngs DIR [--first-id N]\n");
  return 2;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

// A failed open leaves the stream in a failed state, through the write as well, so the check at
// the end covers it.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vuvpack: %s\n", message.c_str());
  return 1;
}

// The input is read and compressed before the output is opened, so an unreadable IN leaves OUT
// untouched, and both may name the same file.
int Block(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  std::vector<std::uint8_t> bytes;
  if (!ReadFile(args[0], &bytes)) return Fail("cannot read " + args[0]);
  if (!WriteFile(args[1], vuvpack::CompressBlock(bytes))) return Fail("cannot write " + args[1]);
  return 0;
}

int BlobSet(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  int id = 0;
  bool generated = false;
  vuvpack::BlobSetOptions options;
  std::vector<vuvpack::Sprite> sprites;
  std::vector<std::string> files;
  // args[0] is OUT, so options start at 1. They are only collected here and applied after the
  // loop, so their order on the line doesn't matter.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--first-id" && i + 1 < args.size()) {
      id = std::stoi(args[++i]);
    } else if (args[i] == "--raw") {
      options.compress = false;
    } else if (args[i] == "--generated") {
      generated = true;
    } else {
      files.push_back(args[i]);
    }
  }
  // Generated sprites take the first ids wherever the flag stands: with --first-id 10 and five of
  // them, the first PNG gets 15.
  if (generated) {
    sprites = vuvpack::GeneratedSprites(id);
    id += static_cast<int>(sprites.size());
  }
  std::string error;
  for (const std::string& file : files) {
    std::optional<vuvpack::Sprite> s = vuvpack::ReadPngSprite(file, id++, &error);
    if (!s) return Fail(error);
    sprites.push_back(std::move(*s));
  }
  // Id limits are enforced here, before OUT is opened, so a refused set writes nothing.
  std::optional<std::vector<std::uint8_t>> set = vuvpack::WriteBlobSet(sprites, options, &error);
  if (!set) return Fail(error);
  if (!WriteFile(args[0], *set)) return Fail("cannot write " + args[0]);
  return 0;
}

int Pngs(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  // The option counts only as exactly DIR --first-id N; otherwise ids start at 0.
  int id = args.size() == 3 && args[1] == "--first-id" ? std::stoi(args[2]) : 0;
  std::string error;
  // Stops at the first failure; files written before it stay.
  for (const vuvpack::Sprite& s : vuvpack::GeneratedSprites(id)) {
    if (!vuvpack::WritePngSprite(args[0] + "/" + std::to_string(s.id) + ".png", s, &error)) return Fail(error);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  // With argc at 2 both pointers are equal and the list is empty.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "block") return Block(args);
  if (command == "kbst") return BlobSet(args);
  if (command == "pngs") return Pngs(args);
  return Usage();
}
