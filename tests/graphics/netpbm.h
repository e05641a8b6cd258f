// Running netpbm's converters, the independent check of the colour table and
// of the screenshots.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace netpbm {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
};

// Whether `program` is on the path.
bool Installed(const std::string& program);
// The binary PPM (P6, maxval 255) that `command` writes to its output.
std::optional<Image> ReadPpm(const std::string& command);

}  // namespace netpbm
