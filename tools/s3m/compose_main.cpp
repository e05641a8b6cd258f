// vuvcompose GAME OUTPUT: writes the music module of a game (kabloomo,
// zoobarge or gildfall) as an S3M file.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "songs.h"

// Exits with 2 for a wrong argument count or an unknown game, and with 1 when composing or writing
// fails. Mistakes in a score arrive as exceptions, while WriteS3M reports through the `error`
// string of its result, so both paths are checked.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vuvcompose kabloomo|zoobarge|gildfall OUTPUT.s3m\n");
    return 2;
  }
  s3m::WriteResult written;
  try {
    std::optional<s3m::Song> song = s3m::ComposeForGame(argv[1]);
    if (!song) {
      std::fprintf(stderr, "vuvcompose: no music for \"%s\"\n", argv[1]);
      return 2;
    }
    written = s3m::WriteS3M(*song);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "vuvcompose: %s: score: %s\n", argv[1], e.what());
    return 1;
  }
  if (!written.error.empty()) {
    std::fprintf(stderr, "vuvcompose: %s: %s\n", argv[1], written.error.c_str());
    return 1;
  }
  // The bytes go to a neighbouring file first, so a failed write returns before OUTPUT is touched.
  std::string temporary = std::string(argv[2]) + ".tmp";
  {
    // The enclosing block ends the stream's life, which flushes and closes the file before it is
    // renamed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(written.bytes.data()), static_cast<std::streamsize>(written.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "vuvcompose: cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "vuvcompose: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
