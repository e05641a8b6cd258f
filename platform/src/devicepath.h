// Device paths ("\Program Files\x\data.bin") mapped to host paths under the
// profile's storage root.
#pragma once

#include <string>
#include <string_view>

#include "ce/types.h"

namespace ce::detail {

struct HostPath {
  std::string path;           // the host path, storage root included
  std::string parent;         // host folder that holds the last component
  std::string leaf;           // last component as the caller spelled it (UTF-8); empty for the root
  bool parentExists = false;  // every folder above the last component exists
  bool isRoot = false;        // the path names the device root itself
};

// Resolves `devicePath`: "\" or "/" separate components; a path without a
// leading separator is relative to the program's device folder; "." is
// dropped. Each component is matched without regard to case against what
// exists on the host, and keeps the caller's spelling where nothing matches.
// Returns ERROR_SUCCESS, ERROR_ACCESS_DENIED for ".." or ERROR_INVALID_NAME
// for control characters.
DWORD ResolveDevicePath(std::u16string_view devicePath, HostPath* out);

// "\Program Files\<programName>", the running program's device folder.
std::u16string ProgramFolder();

// Forgets the open files' bookkeeping and injected faults (files.cpp).
void ForgetFileState();

}  // namespace ce::detail
