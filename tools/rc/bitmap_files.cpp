// BITMAP resources from `.bmp` files: the file named by its resource id
// (`2000.bmp`, or `name-2000.bmp`), stored without its 14-byte file header
// as the device reads it. The pixels follow the colour table directly; a
// file with a gap before them is closed up. The bitmap must be one the
// device's reader accepts.
#include <charconv>

#include "bitmap_resource.h"
#include "format.h"

namespace vuvrc {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The id after the stem's last '-' (or the whole stem).
bool IdOf(const std::string& stem, unsigned& id) {
  std::size_t dash = stem.rfind('-');
  std::string_view digits = std::string_view(stem).substr(dash == std::string::npos ? 0 : dash + 1);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  return ec == std::errc() && end == digits.data() + digits.size() && id >= 1 && id <= 0xFFFF;
}

}  // namespace

std::optional<Refusal> CompileBitmapFiles(const SourceFile& source, Build& build) {
  unsigned id = 0;
  if (!IdOf(source.path.stem().string(), id))
    return Refusal{1, "the file name ends in the resource id, as in 2000.bmp"};
  std::vector<std::uint8_t> file;
  if (!ReadBytes(source.path, file)) return Refusal{1, "cannot read the file"};
  if (file.size() < kFileHeader + kInfoHeader || file[0] != 'B' || file[1] != 'M') return Refusal{1, "not a BMP file"};
  const std::uint32_t pixelsAt = U32(file, 10), headerSize = U32(file, kFileHeader);
  const std::uint32_t bits = file[kFileHeader + 14] | file[kFileHeader + 15] << 8;
  const std::uint32_t compression = U32(file, kFileHeader + 16), used = U32(file, kFileHeader + 32);
  // Where the colour table (and any bit-field masks) end.
  std::size_t tableEnd = kFileHeader + headerSize + (compression == 3 && headerSize == kInfoHeader ? 12 : 0) +
                         4 * static_cast<std::size_t>(bits <= 8 ? (used ? used : 1u << bits) : used);
  if (bits > 32 || used > 256 || tableEnd > pixelsAt || pixelsAt > file.size())
    return Refusal{1, "the pixels do not follow the header and colour table"};
  std::vector<std::uint8_t> dib(file.begin() + kFileHeader, file.begin() + static_cast<std::ptrdiff_t>(tableEnd));
  dib.insert(dib.end(), file.begin() + pixelsAt, file.end());
  ce::bitmap::Image image;
  ce::bitmap::Status status = ce::bitmap::Parse(dib.data(), dib.size(), image);
  if (status != ce::bitmap::Status::Ok)
    return Refusal{1, std::string("the bitmap is refused: ") + ce::bitmap::StatusText(status)};
  Resource resource;
  resource.type = Key{2, {}};
  resource.name = Key{static_cast<std::uint16_t>(id), {}};
  resource.where = {source.name, 1};
  resource.data = std::move(dib);
  build.resources.push_back(std::move(resource));
  return std::nullopt;
}

}  // namespace vuvrc
