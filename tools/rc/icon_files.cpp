// ICON resources from `.ico` files named by their resource id (`10.ico`, or
// `name-10.ico`): each picture of the file becomes an RT_ICON resource of
// its own (16 x id + 1, + 2, ...) and the file's directory the RT_GROUP_ICON
// of the id that names them, as the device's icon loader reads it.
#include <charconv>

#include "format.h"

namespace vuvrc {
namespace {

constexpr std::size_t kDirectory = 6;
constexpr std::size_t kFileEntry = 16;
constexpr unsigned kMaxPictures = 15;  // the pictures' ids stay below the next icon's
constexpr unsigned kMaxId = 0xFFFF / 16;

unsigned U16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return U16(b, at) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

bool IdOf(const std::string& stem, unsigned& id) {
  std::size_t dash = stem.rfind('-');
  std::string_view digits = std::string_view(stem).substr(dash == std::string::npos ? 0 : dash + 1);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  return ec == std::errc() && end == digits.data() + digits.size() && id >= 1 && id <= kMaxId;
}

}  // namespace

std::optional<Refusal> CompileIconFiles(const SourceFile& source, Build& build) {
  unsigned id = 0;
  if (!IdOf(source.path.stem().string(), id))
    return Refusal{1, "the file name ends in the resource id (1.." + std::to_string(kMaxId) + "), as in 10.ico"};
  std::vector<std::uint8_t> file;
  if (!ReadBytes(source.path, file)) return Refusal{1, "cannot read the file"};
  if (file.size() < kDirectory || U16(file, 0) != 0 || U16(file, 2) != 1) return Refusal{1, "not an icon file"};
  const unsigned count = U16(file, 4);
  if (count < 1 || count > kMaxPictures)
    return Refusal{1, "an icon holds 1.." + std::to_string(kMaxPictures) + " pictures, not " + std::to_string(count)};
  if (file.size() < kDirectory + count * kFileEntry) return Refusal{1, "the directory runs past the file's end"};
  std::vector<Resource> pictures;
  Resource group{Key{14, {}}, Key{static_cast<std::uint16_t>(id), {}}, {0, 0, 1, 0}, {source.name, 1}};
  Put16(group.data, count);
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t entry = kDirectory + i * kFileEntry;
    const std::uint32_t size = U32(file, entry + 8), offset = U32(file, entry + 12);
    if (size == 0 || offset > file.size() || size > file.size() - offset)
      return Refusal{1, "picture " + std::to_string(i + 1) + " lies outside the file"};
    const unsigned pictureId = 16 * id + i + 1;
    pictures.push_back({Key{3, {}}, Key{static_cast<std::uint16_t>(pictureId), {}},
                        std::vector<std::uint8_t>(file.begin() + offset, file.begin() + offset + size), {source.name, 1}});
    // The group's entry: the directory entry with the picture's id in place
    // of its offset.
    group.data.insert(group.data.end(), file.begin() + entry, file.begin() + entry + 12);
    Put16(group.data, pictureId);
  }
  for (Resource& r : pictures) build.resources.push_back(std::move(r));
  build.resources.push_back(std::move(group));
  return std::nullopt;
}

}  // namespace vuvrc
