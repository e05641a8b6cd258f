#include "devicepath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "ce/files.h"
#include "profile.h"
#include "text.h"

namespace ce::detail {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Bytes of multi-byte UTF-8 sequences compare exactly, so this is the same
// ASCII folding the device applies to UTF-16 names.
bool EqualNoCaseUtf8(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// The entry of `folder` that `name` denotes on the device: the exact name when
// it exists, else the first case-insensitive match in byte order (so the
// choice is stable when the host holds several); empty when there is none.
std::string MatchEntry(const std::string& folder, const std::string& name) {
  struct stat st;
  if (::lstat((folder + "/" + name).c_str(), &st) == 0) return name;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view found = entry->d_name;
    if (found == "." || found == "..") continue;
    if (EqualNoCaseUtf8(found, name) && (best.empty() || found < best)) best = found;
  }
  ::closedir(dir);
  return best;
}

// Splits into components, dropping empty ones and ".".
DWORD Components(std::u16string_view path, std::vector<std::u16string>* parts) {
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = at;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::u16string_view part = path.substr(at, end - at);
    if (part == u"..") return ERROR_ACCESS_DENIED;
    if (!part.empty() && part != u".") parts->emplace_back(part);
    at = end + 1;
  }
  return ERROR_SUCCESS;
}

}  // namespace

std::u16string ProgramFolder() { return u"\\Program Files\\" + ToUtf16(CurrentProfile().programName); }

DWORD ResolveDevicePath(std::u16string_view devicePath, HostPath* out) {
  for (char16_t c : devicePath) {
    if (c < 0x20) return ERROR_INVALID_NAME;
  }
  std::string root = CurrentProfile().storageRoot;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // Without a storage root the device has no file system; never fall back
  // on the host's own root.
  if (root.empty()) return ERROR_PATH_NOT_FOUND;

  std::vector<std::u16string> parts;
  if (devicePath.empty() || !IsSeparator(devicePath[0])) {
    if (DWORD error = Components(ProgramFolder(), &parts)) return error;
  }
  if (DWORD error = Components(devicePath, &parts)) return error;

  HostPath result;
  result.path = root;
  result.parent = root;
  result.parentExists = true;
  result.isRoot = parts.empty();
  bool exists = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string name = ToUtf8(parts[i]);
    if (i + 1 == parts.size()) {
      result.parent = result.path;
      result.parentExists = exists;
      result.leaf = name;
    }
    if (exists) {
      std::string match = MatchEntry(result.path, name);
      exists = !match.empty();
      if (exists) name = std::move(match);
    }
    result.path += "/" + name;
  }
  *out = std::move(result);
  return ERROR_SUCCESS;
}

}  // namespace ce::detail
