// Device paths ("\Program Files\x\data.bin") mapped to host paths under the
// profile's storage root.
#pragma once

#include <string>
#include <string_view>

#include "ce/types.h"

namespace ce::detail {

// An open host descriptor, closed with the object.
class HostFd {
 public:
  HostFd() = default;
  explicit HostFd(int fd) : fd_(fd) {}
  HostFd(HostFd&& other) noexcept : fd_(other.release()) {}
  HostFd& operator=(HostFd&& other) noexcept;
  HostFd(const HostFd&) = delete;
  HostFd& operator=(const HostFd&) = delete;
  ~HostFd();
  int get() const { return fd_; }
  int release();

 private:
  int fd_ = -1;
};

// A device path resolved beneath the storage root. The folders on the way
// were opened one by one, refusing symbolic links, so `folder` is inside the
// storage whatever links it holds; operations act on `name` relative to
// `folder` and never follow a link in its place either.
struct HostPath {
  std::string path;           // the host path, storage root included
  std::string parent;         // host folder that holds the last component
  std::string leaf;           // last component as the caller spelled it (UTF-8); empty for the root
  std::string name;           // last component as found on the host (else as spelled); "." for the root
  HostFd folder;              // open on `parent` when it exists
  bool parentExists = false;  // every folder above the last component exists
  bool isRoot = false;        // the path names the device root itself
};

// Resolves `devicePath`: "\" or "/" separate components; a path without a
// leading separator is relative to the program's device folder; "." is
// dropped. Each component is matched without regard to case against what
// exists on the host, and keeps the caller's spelling where nothing matches.
// Returns ERROR_SUCCESS, ERROR_ACCESS_DENIED for ".." or for a folder on the
// way that is a symbolic link, or ERROR_INVALID_NAME for control characters.
DWORD ResolveDevicePath(std::u16string_view devicePath, HostPath* out);

// "\Program Files\<programName>", the running program's device folder.
std::u16string ProgramFolder();

// Forgets the open files' bookkeeping and injected faults (files.cpp).
void ForgetFileState();

}  // namespace ce::detail
