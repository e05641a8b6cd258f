#include "devicepath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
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
std::string MatchEntry(int folder, const std::string& name) {
  struct stat st;
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return name;
  int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return {};
  DIR* dir = ::fdopendir(listing);
  if (!dir) {
    ::close(listing);
    return {};
  }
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

HostFd& HostFd::operator=(HostFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

HostFd::~HostFd() {
  if (fd_ >= 0) ::close(fd_);
}

int HostFd::release() { return std::exchange(fd_, -1); }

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

  // The root itself is the profile's to choose, a link or not.
  HostFd folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return ERROR_PATH_NOT_FOUND;
  HostPath result;
  result.path = root;
  result.parent = root;
  result.name = ".";
  result.parentExists = true;
  result.isRoot = parts.empty();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string name = ToUtf8(parts[i]);
    bool last = i + 1 == parts.size();
    if (last) {
      result.parent = result.path;
      result.leaf = name;
    }
    if (folder.get() >= 0) {
      if (std::string match = MatchEntry(folder.get(), name); !match.empty()) name = std::move(match);
      if (!last) {
        // Each folder is opened from the one before without following a
        // link, so no link can lead the walk out of the storage.
        struct stat st;
        bool found = ::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (found && S_ISLNK(st.st_mode)) return ERROR_ACCESS_DENIED;
        folder = HostFd(found && S_ISDIR(st.st_mode)
                            ? ::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                            : -1);
      }
    }
    if (last) {
      result.parentExists = folder.get() >= 0;
      result.name = name;
    }
    result.path += "/" + name;
  }
  result.folder = std::move(folder);
  *out = std::move(result);
  return ERROR_SUCCESS;
}

}  // namespace ce::detail
