// Reading what netpbm's converters print.
#include "netpbm.h"

#include <cstdio>
#include <cstdlib>

namespace netpbm {

bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::optional<Image> ReadPpm(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  Image image;
  int maxval = 0;
  // The fgetc takes the one byte after maxval, so fread starts on pixel data; a 4 x 2 image then
  // needs 24 bytes.
  bool ok = std::fscanf(pipe, "P6 %d %d %d", &image.width, &image.height, &maxval) == 3 && maxval == 255 &&
            std::fgetc(pipe) != EOF && image.width > 0 && image.height > 0;
  if (ok) {
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    ok = std::fread(image.rgb.data(), 1, image.rgb.size(), pipe) == image.rgb.size();
  }
  // pclose stands left of && so that the pipe is closed after a bad header too; a nonzero exit
  // discards even a complete image.
  ok = pclose(pipe) == 0 && ok;
  return ok ? std::optional<Image>(std::move(image)) : std::nullopt;
}

}  // namespace netpbm
